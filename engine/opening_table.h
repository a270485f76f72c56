// Exact values of the opening, solved ahead by make_opening_table and
// compiled in, so that the first moves of a round are answered at once.
// Every position with at most kTableMoves marks is in it, once for all its
// symmetric forms, so that the analysis of a position with one mark fewer
// reads every value it shows.
#pragma once

#include "position.h"
#include "solver.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tessarind::engine {

inline constexpr int kTableMoves = 5;
// The layout of a row's key: canonicalKey(), the side to move's cells in the
// high 32 bits, the least of the 32 symmetric images. Raised whenever the
// key or the symmetries change, so that an old table no longer compiles.
inline constexpr int kTableKeyLayout = 1;

struct TableEntry {
    std::uint64_t key;  // canonicalKey() of the position
    std::int8_t score;
    Bits best;          // the best moves, in the canonical form's cells
};

// Sorted by key.
std::span<const TableEntry> openingTable();

// The table's value of a position, or nothing for a position past it.
std::optional<Value> tableValue(const Position& position);

} // namespace tessarind::engine
