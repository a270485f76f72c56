/*
 * Holds the state of one try. prepare() gives the search thread a job that values the moves with
 * solver_, and the function which that job returns fills in the members and emits ready(). judge()
 * then only looks the cell up in keeping_, so it needs no search.
 */
#include "try_run.h"

#include <algorithm>
#include <cassert>

namespace tessarind::ui {

TryRun::TryRun(QObject* parent) : QObject(parent), solver_(std::make_unique<engine::Solver>()), search_(this)
{
    solver_->setStopFlag(search_.stopFlag());
}

TryRun::~TryRun() = default;

void TryRun::prepare(const engine::Position& position, const engine::ReviewedMove& mistake, int move)
{
    assert(mistake.kind == engine::MoveKind::Mistake || mistake.kind == engine::MoveKind::Blunder);
    assert(position.open() && (position.empty() & engine::cellBit(mistake.played.cell)));
    search_.start([this, position, mistake, move] {
        // Keeping the outcome is what counts, not its distance: a slower
        // win found still keeps the win.
        std::vector<int> keeping;
        for (const engine::MoveValue& value : engine::analyseMoves(*solver_, position))
            if (value.outcome == mistake.best.outcome)
                keeping.push_back(value.cell);
        // The members are written here together, not while the analysis runs. The lambda is
        // mutable so that keeping can be moved out, not copied.
        return std::function<void()>([this, keeping = std::move(keeping), mistake, move]() mutable {
            keeping_ = std::move(keeping);
            best_ = mistake.best;
            move_ = move;
            state_ = State::Finding;
            played_ = 0;
            active_ = true;
            emit ready();
        });
    });
}

void TryRun::finish()
{
    search_.cancel();
    active_ = false;
}

void TryRun::judge(int cell)
{
    // Once judged, the verdict stands until unjudge() or a new try sets Finding again.
    if (!active_ || state_ != State::Finding)
        return;
    played_ = cell;
    state_ = std::find(keeping_.begin(), keeping_.end(), cell) != keeping_.end() ? State::Found : State::Missed;
}

} // namespace tessarind::ui
