// A compact position for search: one 32-bit board per player, bit k - 1
// standing for cell k, so a ring is one byte and a spoke one bit of each byte.
//
//            bit 31 ........................................ bit 0
//      byte    3 (ring 4, inner)  2 (ring 3)  1 (ring 2)  0 (ring 1, outer)
//      within a byte, bit s - 1 is spoke s: spoke 1 lowest, spoke 8 highest
//
// The 56 lines are masks made from the rules' one line table. A Position
// knows the side to move only as "current" and "other"; which mark that is
// follows from the number of moves made ("X" moves first).
#pragma once

#include "board.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

namespace tessarind::engine {

using Bits = std::uint32_t;

inline constexpr int kCells = 32;
inline constexpr Bits kAllCells = 0xFFFFFFFFu;

// Caller guarantees 1 <= cell <= 32.
constexpr Bits cellBit(int cell)
{
    assert(cell >= 1 && cell <= kCells);
    return Bits{1} << (cell - 1);
}
// Caller guarantees bits != 0; gives the cell of its lowest set bit.
constexpr int lowestCell(Bits bits)
{
    assert(bits != 0);
    return std::countr_zero(bits) + 1;
}

// The layout drawn above, which the search's byte-wise tables rely on: the
// rules' cell (ring, spoke) is bit 8 * (ring - 1) + spoke - 1.
static_assert(kCells == tessarind::kCells && kAllCells == ~Bits{0});
static_assert(cellBit(tessarind::cellIndex(1, 1)) == 0x1u && cellBit(tessarind::cellIndex(1, 8)) == 0x80u
              && cellBit(tessarind::cellIndex(2, 1)) == 0x100u && cellBit(tessarind::cellIndex(4, 8)) == 0x80000000u);
// The same cell as a set of one; empty for an empty set.
constexpr Bits lowestCellBit(Bits bits) { return bits & (~bits + 1); }

// The 56 winning lines as masks, in the rules' table order.
const std::array<Bits, 56>& lineMasks();

// The lines through each cell, indexed by cell - 1: every cell lies on one
// spoke line, four ring lines and two spiral lines.
using CellLines = std::array<Bits, 7>;
const std::array<CellLines, kCells>& linesThrough();

// A set of lines as one word: bit i stands for line i of lineMasks().
using LineSet = std::uint64_t;
inline constexpr LineSet kAllLines = (LineSet{1} << 56) - 1;

// The same lines through each cell as a line set, indexed by cell - 1.
const std::array<LineSet, kCells>& lineSetsThrough();

// Spoke s becomes spoke s + k (mod 8) in every ring held in `x`.
constexpr Bits turnSpokes(Bits x, int k)
{
    k &= 7;
    if (k == 0)
        return x;
    const Bits up = (x << k) & (0x01010101u * (0xFFu << k & 0xFFu));
    const Bits around = (x >> (8 - k)) & (0x01010101u * (0xFFu >> (8 - k)));
    return up | around;
}

// The lines cell by cell, for all 56 at once: bit i of plane k is set when
// `stones` holds the k-th cell of line i, in the rules' table order. The
// word's layout follows the table: spokes in bits 0-7, the ring windows ring
// by ring in bits 8-39, the spirals turning one way in 40-47 and the other
// way in 48-55; within each group, by the line's first spoke.
inline std::array<LineSet, 4> linePlanes(Bits stones)
{
    std::array<LineSet, 4> planes{};
    for (int k = 0; k < 4; ++k) {
        // The k-th cell of a ring window lies k spokes on from its first,
        // of a spoke or spiral line in ring 4 - k (byte 3 - k), on the same
        // spoke or k spokes on either way.
        const Bits back = turnSpokes(stones, 8 - k);
        const Bits on = turnSpokes(stones, k);
        const int ring = 8 * (3 - k);
        planes[k] = LineSet{stones >> ring & 0xFFu} | LineSet{back} << 8 | LineSet{on >> ring & 0xFFu} << 40
            | LineSet{back >> ring & 0xFFu} << 48;
    }
    return planes;
}

// One side's stones on each line, counted for all 56 lines at once: bit i of
// each word is one bit of line i's count, in lineMasks() order.
struct LineTally {
    LineSet low = 0;
    LineSet middle = 0;
    LineSet high = 0;

    // One more stone on each line of `lines`. Caller guarantees none of
    // them holds four already.
    LineTally plus(LineSet lines) const
    {
        assert((high & lines) == 0);
        const LineSet carry = low & lines;
        return {low ^ lines, middle ^ carry, high | (middle & carry)};
    }

    LineSet any() const { return low | middle | high; }
    LineSet one() const { return low & ~middle & ~high; }
    LineSet two() const { return middle & ~low; }
    LineSet three() const { return middle & low; }
};

LineTally tallyLines(Bits stones);

namespace detail {

// Every cell of the lines in `lines`, from the lines' layout.
constexpr Bits cellsOfLinesByLayout(LineSet lines)
{
    const Bits spokes = static_cast<Bits>(lines & 0xFFu);
    const Bits windows = static_cast<Bits>(lines >> 8);
    const Bits one = static_cast<Bits>(lines >> 40 & 0xFFu);
    const Bits other = static_cast<Bits>(lines >> 48 & 0xFFu);
    Bits cells = spokes * 0x01010101u | windows | turnSpokes(windows, 1) | turnSpokes(windows, 2) | turnSpokes(windows, 3);
    for (int k = 0; k < 4; ++k)
        cells |= (turnSpokes(one, 8 - k) | turnSpokes(other, k)) << 8 * (3 - k);
    return cells;
}

// The same for each byte of a line set: kCellsOfLineBytes[b][v] holds the
// cells of the lines of byte b's value v.
inline constexpr auto kCellsOfLineBytes = [] {
    std::array<std::array<Bits, 256>, 7> cells{};
    for (int b = 0; b < 7; ++b)
        for (int v = 0; v < 256; ++v)
            cells[b][v] = cellsOfLinesByLayout(LineSet(v) << 8 * b);
    return cells;
}();

} // namespace detail

// Every cell of the lines in `lines`: seven lookups, one a byte, as the
// search asks it at most nodes.
inline Bits cellsOfLines(LineSet lines)
{
    Bits cells = 0;
    for (int b = 0; b < 7; ++b)
        cells |= detail::kCellsOfLineBytes[b][lines >> 8 * b & 0xFFu];
    return cells;
}

// The empty cells that would complete a line of `stones`, given `empty`.
Bits completingCells(Bits stones, Bits empty);

class Position {
public:
    Position() = default;
    Position(Bits current, Bits other) : current_(current), other_(other) {}

    Bits current() const { return current_; }
    Bits other() const { return other_; }
    Bits empty() const { return ~(current_ | other_); }
    int moves() const { return std::popcount(current_ | other_); }
    // "X" has made the last move when the count is odd.
    bool xToMove() const { return moves() % 2 == 0; }

    // True when the side to move would complete a line on `cell`. Caller
    // guarantees the cell is empty.
    bool winsAt(int cell) const;
    // The round goes on: no line is complete and a cell is free. For the
    // contracts' asserts; the search never asks.
    bool open() const;

    // Places the side to move's mark on `cell` and passes the turn. Caller
    // guarantees the cell is empty; it does not look at whether the round
    // was already over.
    void play(int cell)
    {
        assert(empty() & cellBit(cell));
        current_ |= cellBit(cell);
        std::swap(current_, other_);
    }

    // The same position as one 64-bit number: the side to move above.
    std::uint64_t key() const { return std::uint64_t{current_} << 32 | other_; }

    friend bool operator==(const Position&, const Position&) = default;

private:
    Bits current_ = 0;
    Bits other_ = 0;
};

// The 32 symmetries of the board: rotations of the spokes by 0..7, each
// alone (0..7) or after the reflection that turns spoke s into spoke 9 - s
// (8..15); and those 16 again after the flip that turns ring r into ring
// 5 - r (16..31). Each maps lines onto lines: the flip keeps every spoke
// and takes a ring's windows to the other ring's, and it swaps the two
// senses of spiral, as a reflection does.
inline constexpr int kSymmetries = 32;

// Caller guarantees 0 <= symmetry < 32. Works on both halves of a key at once.
std::uint64_t transform(std::uint64_t bits, int symmetry);
int transformCell(int cell, int symmetry);
// The symmetry that undoes `symmetry`.
int inverseSymmetry(int symmetry);

// The least of a position's 32 keys: equal for all positions that are
// symmetric to each other. `symmetry`, when given, receives the one that
// turns the position into its canonical form.
std::uint64_t canonicalKey(const Position& position, int* symmetry = nullptr);
// The position a key stands for, the side to move's cells in its high 32
// bits: for a canonical key, the canonical form.
inline Position positionOfKey(std::uint64_t key) { return {static_cast<Bits>(key >> 32), static_cast<Bits>(key)}; }

} // namespace tessarind::engine
