/*
 * Rebuilds the position of a review's step by replaying the round's moves, and has a solver find
 * the perfect line from it in a search job. The finds by step go through find(), which hides the
 * old line first. The solver is made on the first find and kept for later ones.
 */
#include "line_run.h"

#include <cassert>
#include <utility>

namespace tessarind::ui {

LineRun::LineRun(QObject* parent) : QObject(parent), search_(this) {}

LineRun::~LineRun() = default;

void LineRun::find(const engine::Position& position, From from)
{
    assert(position.open());
    hide();
    if (!solver_) {
        solver_ = std::make_unique<engine::Solver>();
        solver_->setStopFlag(search_.stopFlag());
    }
    from_ = from;
    search_.start([this, position, from] {
        Shown line{engine::perfectLine(*solver_, position), position.xToMove(), from};
        // The job leaves shown_ alone; the returned function stores the line before found() goes
        // out, so a listener can read it through shown().
        return std::function<void()>([this, line = std::move(line)]() mutable {
            shown_ = std::move(line);
            emit found();
        });
    });
}

namespace {

// `round`'s position after its first `moves` moves from the empty board,
// those it began with included.
engine::Position positionAfter(const Round& round, std::size_t moves)
{
    const std::vector<int> cells = cellsFromEmpty(round);
    assert(moves <= cells.size());
    engine::Position position;
    for (std::size_t i = 0; i < moves; ++i)
        position.play(cells[i]);
    return position;
}

int playedAt(const ReviewRun& review, int step)
{
    return step > 0 ? review.moves()[static_cast<std::size_t>(step - 1)].played.cell : 0;
}

} // namespace

void LineRun::findAtStep(const Round& round, const ReviewRun& review)
{
    const int step = review.shown();
    find(positionAfter(round, round.startMoves.size() + static_cast<std::size_t>(step)), {playedAt(review, step), false});
}

void LineRun::findInstead(const Round& round, const ReviewRun& review, int reviewed)
{
    assert(reviewed > 0);
    // One move fewer than findAtStep() replays: with 4 start moves and `reviewed` 3, 6 moves are
    // played and the line begins in place of the 7th.
    find(positionAfter(round, round.startMoves.size() + static_cast<std::size_t>(reviewed - 1)),
         {playedAt(review, reviewed), true});
    // Set after find(), whose hide() would clear it.
    returnStep_ = reviewed;
}

bool LineRun::insteadComesNext(const ReviewRun& review) const
{
    if (!(shown_ || finding()) || from_.instead || !from_.after || review.shown() == 0)
        return false;
    const engine::MoveKind kind = review.moves()[static_cast<std::size_t>(review.shown() - 1)].kind;
    return kind == engine::MoveKind::Mistake || kind == engine::MoveKind::Blunder;
}

bool LineRun::hide()
{
    // Read before the cancel and the reset, which wipe out the answer.
    const bool was = finding() || shown_;
    search_.cancel();
    shown_.reset();
    returnStep_.reset();
    return was;
}

} // namespace tessarind::ui
