// The coach's views of the round: the analysis of every free cell, the
// review with its mistakes tried again, the line of perfect play, and the
// round's moves copied out and pasted in. The session makes one where there
// are hints and conducts it: it hands it each turn, leaves the review before
// a move of the round, judges each move for a try, puts a pasted round on
// the board and passes the coach's news on. The window calls its commands and
// reads what it shows.
#pragma once

#include "analysis_run.h"
#include "change.h"
#include "hint_run.h"
#include "line_run.h"
#include "note.h"
#include "review_flow.h"
#include "round.h"
#include "turn.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tessarind::ui {

class Coach : public QObject {
    Q_OBJECT

public:
    // What the coach asks of the session that conducts it, each called at
    // once, on this thread.
    struct Conductor {
        std::function<void(Change, int)> tell;         // a change, for the window
        std::function<void(const Note&, Change)> say;  // a note for the result line, told as the change
        std::function<void()> endNote;                 // the note goes, with nothing told
        std::function<void()> swapped;                 // the round on the board is a try's, or back
        std::function<void(int)> computerMoved;        // the computer's move in a try, to be played
        std::function<void(const std::vector<int>&)> pasted;  // a pasted round's cells, to be the round
    };

    // `round` is the round on the board and `hints` the session's, both
    // outliving the coach.
    Coach(Round& round, HintRun& hints, Conductor conductor, QObject* parent = nullptr);
    ~Coach() override;

    // The cells exist: the commands count from now on.
    void begin() { begun_ = true; }

    // The analysis: while it is on, every free cell's value for the player
    // to move is looked for, off this thread, whenever the position changes,
    // and each is told as it is found. Values of an earlier position are
    // dropped before the change is told, so none is ever told for another.
    void toggleAnalysis();
    bool analysing() const { return analysis_.on(); }
    // Cell k's value in the round's position, once found; else nothing.
    const std::optional<engine::MoveValue>& cellValue(int k) const { return analysis_.value(k); }
    const AnalysisRun& analysis() const { return analysis_; }

    // The review: every move of the round judged, off this thread, then
    // shown from the end. A second call, like closeReview(), closes it.
    // There is a review after a round, or between two people who asked for
    // coaching at any move; else NothingToReview. A move, take-back, new
    // round and hint close it too, as their first step.
    void toggleReview();
    void closeReview();
    bool canReview() const;
    bool reviewing() const { return reviews_.open(); }
    // Caller guarantees reviewing() for both: the position after move
    // `step` (0: before the first), or `by` moves from the one shown.
    void stepReview(int step);
    void stepReviewBy(int by);
    // The position shown, 0 to its length; -1 outside the review.
    int reviewStep() const { return reviewing() ? reviews_.run().shown() : -1; }
    const ReviewRun& review() const { return reviews_.run(); }

    // In a review: the mistake or blunder shown, or the next one after the
    // step shown, tried again from the position before it, its player to
    // move against the perfect computer (against the computer, only the
    // person's own); in a try, the next one. PLAY AGAIN in a try tries the
    // next, and after the last the round and its review come back.
    void tryMistake();
    bool canTry() const { return reviews_.canTry(); }
    // Ends the try: the round and its review come back at the move tried.
    void endTry();
    bool trying() const { return reviews_.trying(); }
    bool valuesHidden() const { return reviews_.valuesHidden(); }
    const TryFlow& tryFlow() const { return reviews_.tries(); }

    // The line of perfect play from the position the coach shows: in the
    // analysis on a person's turn, at a review's step, or in a try once its
    // first move is judged; else the note says where it comes. Again, it
    // hides; so do Escape (hideLine()) and every other key, click or move.
    // At a review's mistake or blunder the line after it comes first, then
    // the line with a best move instead, from the step before.
    void toggleLine();
    bool hideLine();
    bool canShowLine() const;
    const LineRun& line() const { return lines_; }
    bool lineShown() const { return lines_.shown().has_value(); }

    // Copy Moves: the moves handed to `write` (the clipboard's), and the
    // note says so; with no move yet, only the note.
    void copyMoves(const std::function<void(const QString&)>& write);
    bool canCopy() const { return !round_.startMoves.empty() || !round_.match.moves().empty(); }
    // A round in the solver's form ("23 12 24 32") put on the board, its
    // moves the round's own, to play on, analyse or review. Refused, with
    // why, for a line that is no round, in a puzzle and in a try. `read`
    // gives the clipboard's text, or nothing when the clipboard did not
    // answer; it is asked only for a paste that can be.
    using ClipboardReader = std::function<std::optional<QString>()>;
    void pasteMoves(const ClipboardReader& read);
    void pasteMoves(const QString& line)
    {
        pasteMoves([&line] { return std::optional<QString>(line); });
    }
    bool canPaste() const { return begun_ && !round_.puzzle && !trying(); }

    // What the session asks as it conducts a move. The position is to be
    // another: no value of this one outlives the news.
    void drop() { analysis_.drop(); }
    void takeTurn(const Turn& now) { analysis_.takeTurn(now); }
    // The review closes, telling ReviewLeft, as the first step of a move,
    // take-back, new round, hint or paste.
    void leaveReview();
    // The person's move in a try, judged; and taken back before it was.
    void judge(int cell) { reviews_.judge(cell); }
    void unjudge() { reviews_.unjudge(); }
    // PLAY AGAIN in a try: the next mistake, or the end of the try.
    void nextMistake();
    // The line hidden without a word, when what hid it is told; gives
    // whether it was shown.
    bool dropLine() { return lines_.hide(); }

private:
    Turn turn() const { return turnOf(round_, begun_, valuesHidden()); }
    // A try is ready: its round on the board, the round set aside the
    // first time.
    void beginTry();

    Round& round_;
    HintRun& hints_;
    Conductor conductor_;
    bool begun_ = false;
    AnalysisRun analysis_;
    ReviewFlow reviews_;
    LineRun lines_;
};

} // namespace tessarind::ui
