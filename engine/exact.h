// Answering a position exactly: the opening table where it holds the
// position, else the solver. What the hint, the review, the solver program
// and the tests ask of the engine.
#pragma once

#include "position.h"
#include "solver.h"

namespace tessarind::engine {

// The table's value where it has one, else the solver's. Caller guarantees
// what Solver::value() asks.
Value exactValue(Solver& solver, const Position& position);

// A best move and the position's value, its `best` left empty unless the
// table gave them all: the table's first best move, else the first free
// cell in order that the solver proves best, which is cheap to find. Caller
// guarantees what Solver::value() asks.
struct BestMove {
    int cell;
    Value value;
};
BestMove cheapestBestMove(Solver& solver, const Position& position);

} // namespace tessarind::engine
