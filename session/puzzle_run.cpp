/*
 * Keeps the state of a puzzle run: a shuffled order, the moves left and the first miss. keeping_
 * holds the winning moves of the person's position; one judged move uses it up and judged()
 * refills it, while next() supplies the first.
 */
#include "puzzle_run.h"

#include <algorithm>
#include <cassert>
#include <random>
#include <utility>

namespace tessarind::ui {

PuzzleRun::PuzzleRun(int winIn, std::uint64_t seed) : winIn_(winIn)
{
    assert(winIn >= engine::kMinWinIn && winIn <= engine::kMaxWinIn);
    const auto count = static_cast<int>(engine::puzzles(winIn_).size());
    for (int i = 0; i < count; ++i)
        order_.push_back(i);
    std::shuffle(order_.begin(), order_.end(), std::mt19937_64(seed));
}

const engine::Puzzle& PuzzleRun::next(bool lastSolved)
{
    if (lastSolved)
        ++solved_;
    // Wraps round: with 5 puzzles the sixth call finds tried_ at 5 and takes order_[0] again.
    const engine::Puzzle& puzzle = engine::puzzles(winIn_)[order_[tried_ % order_.size()]];
    ++tried_;
    movesLeft_ = puzzle.winIn;
    keeping_ = {puzzle.firstMove};
    missed_.reset();
    held_ = 0;
    before_.clear();
    return puzzle;
}

std::optional<int> PuzzleRun::index() const
{
    if (tried_ == 0)
        return std::nullopt;
    return order_[(tried_ - 1) % order_.size()];
}

void PuzzleRun::personMoved(int cell)
{
    before_.push_back({movesLeft_, keeping_, missed_});
    judge(cell);
}

void PuzzleRun::judged(std::vector<int> keeping)
{
    assert(!keeping.empty());
    keeping_ = std::move(keeping);
    if (held_)
        judge(std::exchange(held_, 0));
}

// With movesLeft_ 3 and keeping_ {13}, cell 13 leaves 2 moves, while cell 20 records a miss of 13
// in 3. After a miss, later moves change nothing; a move made while keeping_ is empty waits in
// held_.
void PuzzleRun::judge(int cell)
{
    if (missed_)
        return;
    if (keeping_.empty()) {
        held_ = cell;
        return;
    }
    if (std::find(keeping_.begin(), keeping_.end(), cell) != keeping_.end())
        --movesLeft_;
    else
        missed_ = Missed{keeping_.front(), movesLeft_};
    keeping_.clear();
}

void PuzzleRun::takeBack()
{
    assert(!before_.empty());
    // A move still held was never judged, so it is simply dropped.
    held_ = 0;
    const State& state = before_.back();
    movesLeft_ = state.movesLeft;
    keeping_ = state.keeping;
    missed_ = state.missed;
    before_.pop_back();
}

} // namespace tessarind::ui
