/*
 * Serves the compiled-in puzzles and judges random positions as candidates for new ones. A
 * candidate is played out at random without completing a line, passes a cheap test for an
 * immediate win, and only then goes to the solver. A Puzzle stores cells by mark, so position()
 * and moves() work out whose turn it is and a playable order.
 */
#include "puzzles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

namespace tessarind::engine {
namespace {

constexpr Puzzle kPuzzles[] = {
#include "puzzles.inc"
};

} // namespace

Position Puzzle::position() const
{
    // "X" is to move when the counts are equal.
    const bool xToMove = std::popcount(x) == std::popcount(o);
    return xToMove ? Position(x, o) : Position(o, x);
}

// Takes each side's lowest remaining cell in turn: X on 3 and 9 with O on 5 gives 3, 5, 9. The
// turns alternate only if X has as many marks as O or one more.
std::vector<int> Puzzle::moves() const
{
    std::vector<int> played;
    Bits xs = x, os = o;
    while (xs || os) {
        if (xs) {
            played.push_back(lowestCell(xs));
            xs &= xs - 1;
        }
        if (os) {
            played.push_back(lowestCell(os));
            os &= os - 1;
        }
    }
    return played;
}

std::optional<Puzzle> judgeRandomPosition(Solver& solver, std::mt19937_64& random)
{
    Position p;
    const int marks = std::uniform_int_distribution<int>(6, 20)(random);
    for (int i = 0; i < marks; ++i) {
        // The loop walks a copy, `rest`, so that removing winning cells from `free` doesn't
        // disturb it.
        Bits free = p.empty();
        // Moves that would end the round are not made.
        for (Bits rest = free; rest; rest &= rest - 1)
            if (p.winsAt(lowestCell(rest)))
                free &= ~(rest & -rest);
        if (!free)
            return std::nullopt;
        std::uniform_int_distribution<int> pick(0, std::popcount(free) - 1);
        for (int skip = pick(random); skip > 0; --skip)
            free &= free - 1;
        p.play(lowestCell(free));
    }
    if (completingCells(p.current(), p.empty()))
        return std::nullopt;  // a win in one is no puzzle
    const Value v = solver.value(p);
    // movesLeft counts both sides' moves and is odd for a win by the side to move: 3 moves left is
    // a win in 2, 9 a win in 5.
    const int winIn = (v.movesLeft + 1) / 2;
    if (v.outcome != Outcome::Win || v.best.size() != 1 || winIn < kMinWinIn || winIn > kMaxWinIn)
        return std::nullopt;
    const Bits x = p.xToMove() ? p.current() : p.other();
    const Bits o = p.xToMove() ? p.other() : p.current();
    return Puzzle{x, o, static_cast<std::int8_t>(winIn), static_cast<std::int8_t>(v.best[0])};
}

std::span<const Puzzle> puzzles() { return kPuzzles; }

std::span<const Puzzle> puzzles(int winIn)
{
    assert(winIn >= kMinWinIn && winIn <= kMaxWinIn);
    // Relies on puzzles of one length standing together. If there are none, both ends meet at the
    // array's end and the span is empty.
    const auto first = std::find_if(std::begin(kPuzzles), std::end(kPuzzles),
                                    [&](const Puzzle& p) { return p.winIn == winIn; });
    const auto last = std::find_if(first, std::end(kPuzzles), [&](const Puzzle& p) { return p.winIn != winIn; });
    return {first, last};
}

} // namespace tessarind::engine
