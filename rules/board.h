// The round board: 32 cells in four rings of eight sectors, and the 56 lines
// of four on which a player wins.
//
// Ring 1 is the outermost band, ring 4 the disc at the centre. Spoke 1 is the
// sector just right of straight up; spokes run clockwise on screen.
//
//                       spoke 1
//                 8    |    1
//            7         |         2          cellIndex(ring, spoke)
//        ---------- centre ----------         = 8 * ring + spoke - 8
//            6         |         3
//                 5    |    4
//
//                  spoke  1  2  3  4  5  6  7  8
//      ring 1 (outer)     1  2  3  4  5  6  7  8
//      ring 2             9 10 11 12 13 14 15 16
//      ring 3            17 18 19 20 21 22 23 24
//      ring 4 (inner)    25 26 27 28 29 30 31 32
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string>

namespace tessarind {

inline constexpr int kRings = 4;
inline constexpr int kSpokes = 8;
inline constexpr int kCells = kRings * kSpokes;

inline const std::string kMarkX = "X";
inline const std::string kMarkO = "O";

// Slots 1..32 hold "", "X" or "O"; slot 0 is never written or read.
using Board = std::array<std::string, kCells + 1>;

// Caller guarantees 1 <= ring <= 4 and 1 <= spoke <= 8, asserted in a debug
// build only.
constexpr std::int16_t cellIndex(std::int16_t ring, std::int16_t spoke)
{
    assert(ring >= 1 && ring <= kRings && spoke >= 1 && spoke <= kSpokes);
    return static_cast<std::int16_t>(8 * ring + spoke - 8);
}

enum class Family { Spoke, Ring, Spiral };

struct Line {
    Family family;
    std::array<std::int16_t, 4> cells;
};

// The 56 winning lines, built once: 8 spoke lines, then 32 ring lines, then
// 16 spiral lines, each family in the order its scan visits them.
const std::array<Line, 56>& winningLines();
std::span<const Line> linesOf(Family family);

// True when the four slots of the line hold the same mark and are not all "".
bool lineComplete(const Board& board, const Line& line);

// Each scan visits every line of its family and is true if any is complete.
// None of them changes the board.
bool sliceWin(const Board& board);   // spoke lines
bool circleWin(const Board& board);  // ring lines
bool spiralWin(const Board& board);  // spiral lines

// Moving between cells with the arrow keys: round the ring clockwise or
// counter-clockwise (spoke number up or down, wrapping), or along the spoke
// inwards or outwards (ring number up or down, stopping at centre and rim).
enum class Step { Clockwise, CounterClockwise, Inwards, Outwards };

// The cell next to `cell` in that direction, played or not, or 0 past the
// centre or the rim. Caller guarantees 1 <= cell <= 32.
std::int16_t adjacentCell(std::int16_t cell, Step step);

// The first complete line of the family in its scan's order, or nullptr.
const Line* completeLine(const Board& board, Family family);

// True exactly when 32 moves have been made; the board itself is not read.
constexpr bool boardFull(std::uint8_t moveCount) { return moveCount == kCells; }

} // namespace tessarind
