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

// Beside it, the seven-mark positions that cost the solver most: those whose
// score took a solver with an empty 2^16-entry table more than kHardNodes
// nodes, about 3% of them, with their scores only. The analysis of a
// six-mark position reads its costliest values there; everything else about
// those positions is still searched.
inline constexpr int kHardMarks = 7;
inline constexpr std::uint64_t kHardNodes = 15'000;
inline constexpr int kHardTableBits = 16;

struct ScoreEntry {
    std::uint64_t key;  // canonicalKey() of the position
    std::int8_t score;  // the solver's score for the side to move
};

// Sorted by key.
std::span<const ScoreEntry> hardTable();

// The score of a seven-mark position the table holds, or nothing.
std::optional<int> hardScore(const Position& position);

} // namespace tessarind::engine
