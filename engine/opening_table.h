// Exact values of the opening, solved ahead by make_opening_table and
// compiled in, so that the first moves of a round are answered at once.
// Every position with at most kTableMoves marks is in it, once for all its
// symmetric forms.
#pragma once

#include "position.h"
#include "solver.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tessarind::engine {

inline constexpr int kTableMoves = 4;

struct TableEntry {
    std::uint64_t key;  // canonicalKey() of the position
    std::int8_t score;
    Bits best;          // the best moves, in the canonical form's cells
};

// Sorted by key.
std::span<const TableEntry> openingTable();

// The table's value of a position, or nothing for a position past it.
std::optional<Value> tableValue(const Position& position);

// The table's value where it has one, else the solver's. Caller guarantees
// what Solver::value() asks.
Value exactValue(Solver& solver, const Position& position);

} // namespace tessarind::engine
