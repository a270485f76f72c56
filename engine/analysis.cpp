#include "analysis.h"

#include "opening_table.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace tessarind::engine {

namespace {

// The opponent's value after the move, turned round.
MoveValue turnedRound(int cell, const Value& theirs)
{
    const Outcome outcome = theirs.outcome == Outcome::Win ? Outcome::Loss
        : theirs.outcome == Outcome::Loss                 ? Outcome::Win
                                                          : Outcome::Draw;
    return {cell, outcome, theirs.movesLeft + 1};
}

// The value of playing `cell` when it needs no search: a completed line,
// the last free cell, or a position the opening table or the table of
// costly seven-mark positions holds.
std::optional<MoveValue> valueAtOnce(const Position& position, int cell)
{
    if (position.winsAt(cell))
        return MoveValue{cell, Outcome::Win, 1};
    Position child = position;
    child.play(cell);
    if (child.moves() == kCells)
        return MoveValue{cell, Outcome::Draw, 1};
    if (const auto table = tableValue(child))
        return turnedRound(cell, *table);
    if (const auto score = hardScore(child))
        return turnedRound(cell, valueOfScore(*score, child.moves()));
    return std::nullopt;
}

} // namespace

MoveValue moveValue(Solver& solver, const Position& position, int cell)
{
    assert(position.open() && (position.empty() & cellBit(cell)));
    if (const auto quick = valueAtOnce(position, cell))
        return *quick;
    Position child = position;
    child.play(cell);
    // The children past the table that cost most are draws, which the sign
    // settles at once.
    const int score = solver.score(child, std::nullopt, Solver::Probes::SignFirst);
    return turnedRound(cell, valueOfScore(score, child.moves()));
}

std::vector<MoveValue> analyseMoves(Solver& solver, const Position& position)
{
    assert(position.open());
    std::vector<MoveValue> values;
    for (Bits rest = position.empty(); rest; rest &= rest - 1)
        values.push_back(moveValue(solver, position, lowestCell(rest)));
    return values;
}

ParallelAnalysis::ParallelAnalysis(int threads, int tableBits)
{
    for (int t = 0; t < std::max(1, threads); ++t) {
        solvers_.push_back(std::make_unique<Solver>(tableBits));
        solvers_.back()->setStopFlag(&stop_);
    }
    for (std::size_t t = 0; t < solvers_.size(); ++t)
        workers_.emplace_back([this, t] { work(*solvers_[t]); });
}

ParallelAnalysis::~ParallelAnalysis()
{
    {
        std::unique_lock lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

std::size_t ParallelAnalysis::tableBytes() const
{
    std::size_t bytes = 0;
    for (const auto& solver : solvers_)
        bytes += solver->tableBytes();
    return bytes;
}

void ParallelAnalysis::start(const Position& position, Found found)
{
    assert(position.open());
    cancel();
    std::unique_lock lock(mutex_);
    position_ = position;
    found_ = std::move(found);
    // The moves the table or the rules answer at once come first; each one
    // after is handed to the next free worker.
    cells_.clear();
    std::vector<int> slow;
    for (Bits rest = position.empty(); rest; rest &= rest - 1) {
        const int cell = lowestCell(rest);
        (valueAtOnce(position, cell) ? cells_ : slow).push_back(cell);
    }
    cells_.insert(cells_.end(), slow.begin(), slow.end());
    next_ = 0;
    stop_ = false;
    wake_.notify_all();
}

void ParallelAnalysis::cancel()
{
    std::unique_lock lock(mutex_);
    stop_ = true;
    next_ = cells_.size();
    idle_.wait(lock, [this] { return busy_ == 0; });
    found_ = nullptr;
}

void ParallelAnalysis::work(Solver& solver)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || next_ < cells_.size(); });
        if (quit_)
            return;
        const int cell = cells_[next_++];
        const Position position = position_;
        ++busy_;
        lock.unlock();
        std::optional<MoveValue> value;
        try {
            value = moveValue(solver, position, cell);
        } catch (const SearchCancelled&) {
        }
        // Handed on only while the analysis it belongs to runs: cancel()
        // waits for this before it returns.
        if (value && !stop_)
            found_(*value);
        lock.lock();
        if (--busy_ == 0)
            idle_.notify_all();
    }
}

} // namespace tessarind::engine
