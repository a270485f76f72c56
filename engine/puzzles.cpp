#include "puzzles.h"

#include <algorithm>
#include <array>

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

std::span<const Puzzle> puzzles() { return kPuzzles; }

std::span<const Puzzle> puzzles(int winIn)
{
    const auto first = std::find_if(std::begin(kPuzzles), std::end(kPuzzles),
                                    [&](const Puzzle& p) { return p.winIn == winIn; });
    const auto last = std::find_if(first, std::end(kPuzzles), [&](const Puzzle& p) { return p.winIn != winIn; });
    return {first, last};
}

} // namespace tessarind::engine
