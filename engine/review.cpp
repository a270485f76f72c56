/*
 * Grades played moves by comparing their exact value with that of a best move in the same
 * position. reviewRound() replays the round on one Position and has reviewMove() judge each move
 * before it is placed, since the verdict concerns the position the mover faced.
 */
#include "review.h"

#include "exact.h"

#include <cassert>

namespace tessarind::engine {

namespace {

// Higher is better for the mover.
int rank(Outcome outcome) { return outcome == Outcome::Win ? 2 : outcome == Outcome::Draw ? 1 : 0; }

} // namespace

MoveKind kindOf(const MoveValue& played, const MoveValue& best)
{
    // Counts outcome steps lost: a win (2) turned into a loss (0) gives 2, a draw (1) into a loss
    // gives 1.
    const int lost = rank(best.outcome) - rank(played.outcome);
    assert(lost >= 0);
    if (lost == 2)
        return MoveKind::Blunder;
    if (lost == 1)
        return MoveKind::Mistake;
    // The same outcome; a draw ends with the full board whatever is played.
    return played.movesLeft == best.movesLeft ? MoveKind::Best : MoveKind::Slower;
}

ReviewedMove reviewMove(Solver& solver, const Position& position, int cell)
{
    assert(position.open() && (position.empty() & cellBit(cell)));
    const BestMove best = cheapestBestMove(solver, position);
    const MoveValue bestValue{best.cell, best.value.outcome, best.value.movesLeft};
    // Playing the very move found saves a second evaluation. A different cell can still be graded
    // Best, as kindOf() compares values, not cells.
    const MoveValue played = cell == best.cell ? bestValue : moveValue(solver, position, cell);
    return {played, bestValue, kindOf(played, bestValue)};
}

std::vector<ReviewedMove> reviewRound(Solver& solver, const std::vector<int>& start, const std::vector<int>& moves)
{
    Position position;
    for (int cell : start)
        position.play(cell);
    std::vector<ReviewedMove> reviewed;
    for (int cell : moves) {
        reviewed.push_back(reviewMove(solver, position, cell));
        position.play(cell);
    }
    return reviewed;
}

} // namespace tessarind::engine
