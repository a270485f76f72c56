/*
 * Builds a table of the 56 winning lines on first use and answers every win question by scanning
 * one family's stretch of it. The scans and the search for a complete line share one test of four
 * slots, so they agree on what counts as a win. Stepping between cells uses no table: it splits
 * the cell number into ring and spoke, and shares the spoke wrapping with the table's builder.
 */
#include "board.h"

#include <cassert>

namespace tessarind {
namespace {

std::int16_t wrapSpoke(int spoke)
{
    // Adding kSpokes - 1 keeps the remainder non-negative down to spoke -7; the spirals go as low
    // as -2, which gives 5 % 8 + 1 = 6.
    return static_cast<std::int16_t>((spoke + kSpokes - 1) % kSpokes + 1);
}

std::array<Line, 56> buildLines()
{
    std::array<Line, 56> lines{};
    std::size_t n = 0;

    for (std::int16_t s = 1; s <= kSpokes; ++s)
        lines[n++] = {Family::Spoke,
                      {cellIndex(4, s), cellIndex(3, s), cellIndex(2, s), cellIndex(1, s)}};

    for (std::int16_t r = 1; r <= kRings; ++r)
        for (int s = 1; s <= kSpokes; ++s)
            lines[n++] = {Family::Ring,
                          {cellIndex(r, wrapSpoke(s)), cellIndex(r, wrapSpoke(s + 1)),
                           cellIndex(r, wrapSpoke(s + 2)), cellIndex(r, wrapSpoke(s + 3))}};

    // Counter-clockwise outwards first, then clockwise outwards.
    for (int sense : {-1, +1})
        for (int s = 1; s <= kSpokes; ++s)
            lines[n++] = {Family::Spiral,
                          {cellIndex(4, wrapSpoke(s)), cellIndex(3, wrapSpoke(s + sense)),
                           cellIndex(2, wrapSpoke(s + 2 * sense)),
                           cellIndex(1, wrapSpoke(s + 3 * sense))}};
    // The order filled in here is what linesOf() slices by fixed offsets, so the two must change
    // together. The first spiral is 25, 24, 15, 6.
    return lines;
}

bool anyComplete(const Board& board, Family family)
{
    bool result = false;
    for (const Line& line : linesOf(family))
        if (lineComplete(board, line))
            result = true;
    return result;
}

} // namespace

const std::array<Line, 56>& winningLines()
{
    static const std::array<Line, 56> lines = buildLines();
    return lines;
}

std::span<const Line> linesOf(Family family)
{
    const auto& all = winningLines();
    switch (family) {
    case Family::Spoke: return {all.data(), 8};
    case Family::Ring: return {all.data() + 8, 32};
    case Family::Spiral: break;
    }
    return {all.data() + 40, 16};
}

bool lineComplete(const Board& board, const Line& line)
{
    const auto& [c1, c2, c3, c4] = line.cells;
    // Four empty slots are equal too, so one of them must be checked for a mark.
    return board[c1] == board[c2] && board[c2] == board[c3] && board[c3] == board[c4]
        && !board[c1].empty();
}

std::int16_t adjacentCell(std::int16_t cell, Step step)
{
    assert(cell >= 1 && cell <= kCells);
    int ring = (cell - 1) / kSpokes + 1;
    int spoke = (cell - 1) % kSpokes + 1;
    switch (step) {
    case Step::Clockwise: spoke = wrapSpoke(spoke + 1); break;
    case Step::CounterClockwise: spoke = wrapSpoke(spoke - 1); break;
    case Step::Inwards: ++ring; break;
    case Step::Outwards: --ring; break;
    }
    // Only the ring can run out, since spokes wrap: clockwise from 8 gives 1, inwards from 25
    // gives ring 5 and so 0. This comes before cellIndex(), which asserts its range.
    if (ring < 1 || ring > kRings)
        return 0;
    return cellIndex(static_cast<std::int16_t>(ring), static_cast<std::int16_t>(spoke));
}

const Line* completeLine(const Board& board, Family family)
{
    for (const Line& line : linesOf(family))
        if (lineComplete(board, line))
            return &line;
    return nullptr;
}

bool sliceWin(const Board& board) { return anyComplete(board, Family::Spoke); }
bool circleWin(const Board& board) { return anyComplete(board, Family::Ring); }
bool spiralWin(const Board& board) { return anyComplete(board, Family::Spiral); }

} // namespace tessarind
