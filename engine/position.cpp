/*
 * Does the board's geometry with whole-word bit operations: finding lines, counting stones on them
 * and mapping positions onto their symmetric images. The line tables are built on first use from
 * the rules' table and keep its order, so an index means the same line in each of them. The
 * symmetry helpers work on 64-bit keys, moving both players' cells at once. canonicalKey() uses
 * them to pick one key for all images of a position, and its symmetry number is the one
 * transform() and inverseSymmetry() understand.
 */
#include "position.h"

#include "board.h"

#include <algorithm>
#include <cassert>

namespace tessarind::engine {
namespace {

std::array<Bits, 56> buildMasks()
{
    std::array<Bits, 56> masks{};
    const auto& lines = winningLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::int16_t cell : lines[i].cells)
            masks[i] |= cellBit(cell);
    return masks;
}

std::array<CellLines, kCells> buildLinesThrough()
{
    std::array<CellLines, kCells> through{};
    std::array<std::size_t, kCells> filled{};
    for (Bits mask : lineMasks())
        for (Bits rest = mask; rest; rest &= rest - 1) {
            const int index = std::countr_zero(rest);
            // `filled` counts the lines stored so far for each cell. The slots come out exactly
            // full, as 56 lines of 4 cells make 224 entries, 7 for each of 32 cells; an eighth
            // line through a cell would write past its array.
            through[index][filled[index]++] = mask;
        }
    return through;
}

std::array<LineSet, kCells> buildLineSetsThrough()
{
    std::array<LineSet, kCells> through{};
    for (std::size_t i = 0; i < lineMasks().size(); ++i)
        for (Bits rest = lineMasks()[i]; rest; rest &= rest - 1)
            through[std::countr_zero(rest)] |= LineSet{1} << i;
    return through;
}

constexpr std::uint64_t bytes(std::uint8_t pattern) { return 0x0101010101010101ull * pattern; }

// Spoke s becomes spoke s + k (mod 8) in every ring.
constexpr std::uint64_t rotate(std::uint64_t x, int k)
{
    if (k == 0)
        return x;
    // The masks drop bits that a shift carried into the neighbouring ring's byte. With k = 3,
    // spoke 7 (bit 6) leaves its byte in the left shift, and the right shift by 5 brings it to bit
    // 1, spoke 2.
    const std::uint64_t up = (x << k) & bytes(static_cast<std::uint8_t>(0xFFu << k));
    const std::uint64_t around = (x >> (8 - k)) & bytes(static_cast<std::uint8_t>(0xFFu >> (8 - k)));
    return up | around;
}

// Spoke s becomes spoke 9 - s in every ring.
constexpr std::uint64_t reflect(std::uint64_t x)
{
    // Reverses each byte by swapping neighbouring bits, then pairs, then halves, so bit 0 (spoke
    // 1) ends at bit 7 (spoke 8).
    x = ((x >> 1) & bytes(0x55)) | ((x & bytes(0x55)) << 1);
    x = ((x >> 2) & bytes(0x33)) | ((x & bytes(0x33)) << 2);
    return ((x >> 4) & bytes(0x0F)) | ((x & bytes(0x0F)) << 4);
}

// Ring r becomes ring 5 - r, in each half of a key: its bytes reversed.
constexpr std::uint64_t flipRings(std::uint64_t x)
{
    // The byte swap also exchanges the two players' halves; the rotation by 32 puts them back, so
    // the side to move stays on top.
    return std::rotl(__builtin_bswap64(x), 32);
}

} // namespace

const std::array<Bits, 56>& lineMasks()
{
    static const std::array<Bits, 56> masks = buildMasks();
    return masks;
}

const std::array<LineSet, kCells>& lineSetsThrough()
{
    static const std::array<LineSet, kCells> through = buildLineSetsThrough();
    return through;
}

const std::array<CellLines, kCells>& linesThrough()
{
    static const std::array<CellLines, kCells> through = buildLinesThrough();
    return through;
}

LineTally tallyLines(Bits stones)
{
    const auto [x0, x1, x2, x3] = linePlanes(stones);
    // Two half adders and one full.
    const LineSet s01 = x0 ^ x1, c01 = x0 & x1, s23 = x2 ^ x3, c23 = x2 & x3;
    // Both pairs odd means one stone in each, a carry into the twos. Three stones, two in the
    // first pair and one in the second, give low 1, middle 1, high 0.
    const LineSet carry = s01 & s23;
    return {s01 ^ s23, c01 ^ c23 ^ carry, (c01 & c23) | (carry & (c01 ^ c23))};
}

Bits completingCells(Bits stones, Bits empty)
{
    // Each family in parallel: line cells are lined up on one bit by turning
    // rings, then every "three of the four" is turned back onto the fourth.
    const Bits r1 = stones & 0xFFu, r2 = stones >> 8 & 0xFFu, r3 = stones >> 16 & 0xFFu,
               r4 = stones >> 24;
    Bits cells = (r2 & r3 & r4) | (r1 & r3 & r4) << 8 | (r1 & r2 & r4) << 16 | (r1 & r2 & r3) << 24;

    // Bit s of a1, a2 and a3 is the stone 1, 2 and 3 spokes further on. With stones on spokes 7, 8
    // and 2 of a ring, `stones & a1 & a3` is set at 7, and turning it by 2 gives the gap, spoke 1.
    const Bits a1 = turnSpokes(stones, 7), a2 = turnSpokes(stones, 6), a3 = turnSpokes(stones, 5);
    cells |= (a1 & a2 & a3) | turnSpokes(stones & a2 & a3, 1) | turnSpokes(stones & a1 & a3, 2)
        | turnSpokes(stones & a1 & a2, 3);

    // Turning by 7 is turning back by 1, so one body serves both spiral directions; turnSpokes()
    // reduces larger and negative turns modulo 8.
    for (int sense : {1, 7}) {
        // Bit s of qk: the cell of ring k on the spiral that starts at (4, s).
        const Bits q3 = turnSpokes(r3, 8 - sense), q2 = turnSpokes(r2, 8 - 2 * sense), q1 = turnSpokes(r1, 8 - 3 * sense);
        cells |= (q3 & q2 & q1) << 24 | turnSpokes(r4 & q2 & q1, sense) << 16
            | turnSpokes(r4 & q3 & q1, 2 * sense) << 8 | turnSpokes(r4 & q3 & q2, 3 * sense);
    }
    // The fourth cell may already be taken, by either side, so only free ones are kept.
    return cells & empty;
}

bool Position::open() const
{
    if (!empty())
        return false;
    return std::none_of(lineMasks().begin(), lineMasks().end(),
                        [this](Bits line) { return (current_ & line) == line || (other_ & line) == line; });
}

bool Position::winsAt(int cell) const
{
    assert(empty() & cellBit(cell));
    const Bits after = current_ | cellBit(cell);
    for (Bits mask : linesThrough()[cell - 1])
        if ((after & mask) == mask)
            return true;
    return false;
}

std::uint64_t transform(std::uint64_t bits, int symmetry)
{
    assert(symmetry >= 0 && symmetry < kSymmetries);
    // The order is part of the numbering: flip, reflect, then rotate. Symmetry 27 (16 + 8 + 3)
    // takes cell 1 to ring 4, then spoke 8, then spoke 3, which is cell 27. Rotating before
    // reflecting would give another image.
    if (symmetry & 16)
        bits = flipRings(bits);
    return rotate(symmetry & 8 ? reflect(bits) : bits, symmetry % 8);
}

int transformCell(int cell, int symmetry)
{
    static const auto table = [] {
        std::array<std::array<std::int8_t, kCells + 1>, kSymmetries> t{};
        for (int k = 0; k < kSymmetries; ++k)
            for (int c = 1; c <= kCells; ++c)
                t[k][c] = static_cast<std::int8_t>(lowestCell(static_cast<Bits>(transform(cellBit(c), k))));
        return t;
    }();
    return table[symmetry][cell];
}

// The outer % 8 keeps 0 as its own inverse; 19 (flip, turn by 3) gives 21 (flip, turn by 5).
int inverseSymmetry(int symmetry)
{
    // The flip of the rings commutes with the rest; a reflection followed by
    // a rotation undoes itself.
    return symmetry & 8 ? symmetry : (symmetry & 16) | (8 - symmetry % 8) % 8;
}

std::uint64_t canonicalKey(const Position& position, int* symmetry)
{
    std::uint64_t least = position.key();
    int which = 0;
    for (int flip : {0, 16}) {
        const std::uint64_t key = flip ? flipRings(position.key()) : position.key();
        const std::uint64_t mirrored = reflect(key);
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t turned = rotate(key, k);
            const std::uint64_t both = rotate(mirrored, k);
            // A strict comparison keeps the first symmetry found when several give the same least
            // key, as happens for positions that are symmetric in themselves. Any of them leads to
            // the same canonical form.
            if (turned < least) {
                least = turned;
                which = flip + k;
            }
            if (both < least) {
                least = both;
                which = flip + 8 + k;
            }
        }
    }
    if (symmetry)
        *symmetry = which;
    return least;
}

} // namespace tessarind::engine
