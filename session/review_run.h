// The review of a round, without a widget: every move judged exactly by a
// solver of its own on a search thread, then the round stepped through on a
// board of its own, with what each move was; the game's text tells it.
#pragma once

#include "match.h"
#include "review.h"
#include "search_thread.h"
#include "solver.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessarind::ui {

class ReviewRun : public QObject {
    Q_OBJECT

public:
    explicit ReviewRun(QObject* parent = nullptr);
    ~ReviewRun() override;

    // Judges the moves of `round` made after `startMoves` (cells from the
    // empty board, "X" first), off this thread; opened() follows. A review
    // open or under way is closed first. Caller guarantees a move was made.
    void start(const Match& round, const std::vector<int>& startMoves);
    // Stops the judging under way and closes the review; gives whether one
    // was open.
    bool close();
    bool judging() const { return search_.running(); }
    bool open() const { return review_.has_value(); }

    // Caller guarantees open() for all below.
    // Shows the position after move `step` (0: before the first), kept
    // within the round; gives the cell of the move shown, 0 for the start,
    // or nothing when the step shows what is shown already.
    std::optional<int> step(int to);
    // A step `by` moves from the one shown; from the summary a step back
    // shows the last move's own line first.
    std::optional<int> stepBy(int by);
    int shown() const { return review_->step; }
    // The players' summary is the line shown.
    bool summaryShown() const { return review_->summary; }
    int length() const { return static_cast<int>(review_->moves.size()); }
    // The position shown, made as the round made it.
    const Match& board() const { return review_->board; }
    // Who made move `move` (0 first), 1 or 2, and a player's name.
    int moverOf(int move) const { return round_.movers[static_cast<std::size_t>(move)]; }
    QString playerName(int number) const;

    // The round's value for "X" before its first move and after each: what
    // perfect play from there leads to, and in how many moves, with what
    // the move that led there was (Best for the start).
    struct Point {
        engine::Outcome forX;
        int movesLeft;  // 0 once a line is complete or the board full
        engine::MoveKind kind;
    };
    const std::vector<Point>& curve() const { return review_->curve; }
    // Every move judged, 0 first.
    const std::vector<engine::ReviewedMove>& moves() const { return review_->moves; }

signals:
    // The review is open at the round's last move, `cell`, with the summary.
    void opened(int cell);

private:
    // What is kept of the round for the review's board.
    struct Round {
        std::string player1, player2;
        int firstPlayer = 1;  // who placed "X"
        std::vector<int> startMoves;
        std::vector<int> movers;  // each move's player, 1 or 2
    };
    struct Review {
        std::vector<engine::ReviewedMove> moves;
        int step = 0;
        Match board;
        bool summary = true;  // the players' summary is the line shown
        std::vector<Point> curve;
    };

    void judged(std::vector<engine::ReviewedMove> moves);
    // Puts the position after `step` moves on the review's board; gives
    // the cell of the move that made it, 0 for the start.
    int showPosition(int step);
    // X made the reviewed move `move` (0 first).
    bool byX(int move) const;
    std::vector<Point> makeCurve() const;

    Round round_;
    std::optional<Review> review_;
    std::unique_ptr<engine::Solver> solver_;  // made when first asked for
    // After its solver: the search ends before the solver goes.
    SearchThread search_;
};

} // namespace tessarind::ui
