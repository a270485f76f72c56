// The exact value of every move on the board: what playing each free cell
// leads to under perfect play, for the side to move.
#pragma once

#include "position.h"
#include "solver.h"

#include <vector>

namespace tessarind::engine {

// Counted from the position given, the move itself included: a move that
// completes a line is a win in 1, the 32nd move without a line a draw in 1,
// and a best move's value is the position's own.
struct MoveValue {
    int cell;  // 1..32
    Outcome outcome;
    int movesLeft;
    friend bool operator==(const MoveValue&, const MoveValue&) = default;
};

// Every free cell's value, in ascending cell order: from the opening table
// where it holds the position after the move, else from `solver`. Caller
// guarantees the round is open. Throws SearchCancelled when stopped.
std::vector<MoveValue> analyseMoves(Solver& solver, const Position& position);

} // namespace tessarind::engine
