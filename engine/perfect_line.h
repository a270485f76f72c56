// The line of perfect play behind a position's value: from the position to
// the end of the round, each move a best one of its position, found as the
// hint finds one (the opening table's first, else the first free cell in
// order that the solver proves best cheaply). So the winner hurries, the
// loser holds out longest and a draw fills the board, and the line is as
// long as the value counts.
#pragma once

#include "board.h"
#include "position.h"
#include "solver.h"

#include <array>
#include <optional>
#include <vector>

namespace tessarind::engine {

struct PerfectLine {
    Value value;             // the position's, for the side to move; `best` as the first step found it
    std::vector<int> moves;  // value.movesLeft cells, the side to move's first
    // The line of four the last move completes, in the rules' order of its
    // cells; none for a draw on the full board.
    std::optional<std::array<int, 4>> closing;
    tessarind::Family family = tessarind::Family::Spoke;  // the closing line's, when there is one
};

// Caller guarantees the round is open in `position` and what
// Solver::value() asks. Throws SearchCancelled when the solver is stopped.
PerfectLine perfectLine(Solver& solver, const Position& position);

// The line of four complete for the side that made the last move, the
// first in the rules' table, or none.
const tessarind::Line* closingLine(const Position& position);

} // namespace tessarind::engine
