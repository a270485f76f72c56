// The line of perfect play shown on the board, without a widget: found off
// this thread for a position the coach shows, and kept until it is hidden.
// The session says which position; the window numbers the line's moves on
// the cells and the game's text tells it.
#pragma once

#include "perfect_line.h"
#include "review_run.h"
#include "round.h"
#include "search_thread.h"
#include "solver.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tessarind::ui {

class LineRun : public QObject {
    Q_OBJECT

public:
    // What the line is of: the position as it stands, the one after a
    // reviewed move, or the one before it with a best move played instead.
    struct From {
        int after = 0;         // the reviewed move's cell the line follows; 0 for none
        bool instead = false;  // the line's first move is a best one in place of `after`
    };
    struct Shown {
        engine::PerfectLine line;
        bool xFirst;  // "X" makes the line's first move
        From from;
    };

    explicit LineRun(QObject* parent = nullptr);
    ~LineRun() override;

    // Looks for the line from `position`, abandoning one under way and
    // hiding the one shown; found() follows. Caller guarantees the round is
    // open in the position.
    void find(const engine::Position& position, From from);
    // The line from the review's step shown, of `round`'s moves, after the
    // move reviewed there. Caller guarantees the round is open at the step.
    void findAtStep(const Round& round, const ReviewRun& review);
    // At the review's step `reviewed`, a mistake or a blunder: the line from
    // the step before, with a best move in place of the one reviewed; once
    // hidden, the review goes back to `reviewed` (returnStep()).
    void findInstead(const Round& round, const ReviewRun& review, int reviewed);
    // The line after the review's move shown is up, and the move was a
    // mistake or a blunder: the line instead comes next.
    bool insteadComesNext(const ReviewRun& review) const;
    // The review's step to go back to once the line instead is hidden.
    std::optional<int> returnStep() const { return returnStep_; }
    // Hides the line shown and abandons one under way; gives whether there
    // was either.
    bool hide();
    const std::optional<Shown>& shown() const { return shown_; }
    bool finding() const { return search_.running(); }
    // What the line being looked for, or shown, is of.
    const From& from() const { return from_; }

signals:
    void found();

private:
    std::optional<Shown> shown_;
    From from_;
    std::optional<int> returnStep_;
    std::unique_ptr<engine::Solver> solver_;  // made when first asked for
    // After its solver: the search ends before the solver goes.
    SearchThread search_;
};

} // namespace tessarind::ui
