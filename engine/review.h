// A round's moves judged exactly: each move's value against the best the
// position offered.
#pragma once

#include "analysis.h"

#include <vector>

namespace tessarind::engine {

// What a move did to its mover's outcome under perfect play.
enum class MoveKind {
    Best,     // kept the outcome and its distance
    Slower,   // kept the outcome: a slower win, a quicker loss
    Mistake,  // a win became a draw, or a draw a loss
    Blunder,  // a win became a loss
};

struct ReviewedMove {
    MoveValue played;
    MoveValue best;  // a best move of the position; its value is the position's
    MoveKind kind;
};

// Compares a move's value with the best one's. Caller guarantees both are
// values of moves from one position and `best` is a best move's.
MoveKind kindOf(const MoveValue& played, const MoveValue& best);

// Judges `cell` played in `position`. Caller guarantees the round is open
// and the cell free. Throws SearchCancelled when stopped.
ReviewedMove reviewMove(Solver& solver, const Position& position, int cell);

// Judges each of `moves`, played after `start`: both are cells from the
// empty board, "X" first. Caller guarantees that together they are distinct
// cells and that only the last of them may end the round. Throws
// SearchCancelled when stopped.
std::vector<ReviewedMove> reviewRound(Solver& solver, const std::vector<int>& start, const std::vector<int>& moves);

} // namespace tessarind::engine
