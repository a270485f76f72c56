/*
 * Runs the search for cell values on a pool and gathers the results on the object's own thread.
 * Each start hands the pool a callback holding the current generation; each drop raises the
 * generation, so results already queued no longer match and are ignored on arrival.
 */
#include "analysis_run.h"

#include "computer_player.h"

#include <cassert>

namespace tessarind::ui {

// At least one worker, even where the caller's count comes to 0, as one core less one does.
AnalysisRun::AnalysisRun(int threads, QObject* parent) : QObject(parent), threads_(std::max(1, threads)) {}

AnalysisRun::~AnalysisRun() = default;

void AnalysisRun::setOn(bool on)
{
    on_ = on;
    firstWanted_ = on;
    if (!on)
        drop();
}

void AnalysisRun::drop()
{
    ++generation_;
    started_ = false;
    foundCount_ = 0;
    if (pool_)
        pool_->cancel();
    values_.fill(std::nullopt);
}

void AnalysisRun::start(const Board& board, const std::string& moverMark)
{
    assert(on() && !started_ && ComputerPlayer::positionOf(board, moverMark).open());
    if (!pool_)
        pool_ = std::make_unique<engine::ParallelAnalysis>(threads_);
    // Counted once at the start: complete() compares the values that arrive with this number.
    freeCells_ = 0;
    for (int k = 1; k <= kCells; ++k)
        freeCells_ += board[k].empty() ? 1 : 0;
    started_ = true;
    const std::uint64_t generation = generation_;
    // The pool calls back on its workers: the value goes to this thread
    // through its event loop, where a value of a dropped position is told
    // apart by its generation.
    pool_->start(ComputerPlayer::positionOf(board, moverMark), [this, generation](const engine::MoveValue& value) {
        QMetaObject::invokeMethod(this, [this, generation, value] { arrived(generation, value); }, Qt::QueuedConnection);
    });
}

std::vector<engine::MoveValue> AnalysisRun::found() const
{
    std::vector<engine::MoveValue> values;
    for (const auto& value : values_)
        if (value)
            values.push_back(*value);
    return values;
}

void AnalysisRun::arrived(std::uint64_t generation, const engine::MoveValue& value)
{
    if (generation != generation_)
        return;
    // Stored and counted before the signal, so a slot that reads value() or complete() sees this
    // result.
    values_[static_cast<std::size_t>(value.cell)] = value;
    ++foundCount_;
    emit valueFound(value.cell);
    // The flag is spent by the first position completed after switching on; dropping a position
    // halfway leaves it set for the next.
    if (complete())
        emit allFound(std::exchange(firstWanted_, false));
}

} // namespace tessarind::ui
