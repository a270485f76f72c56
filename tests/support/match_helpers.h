// Small readings of a match that the tests of rounds share.
#pragma once

#include "match.h"

#include <algorithm>

namespace tessarind::testing {

// The first draw of a random source that gives player 1, or player 2, the
// first move of a round.
inline constexpr double kPlayer1Begins = 0.5;
inline constexpr double kPlayer2Begins = 0.1;

// A random source that always draws `value`.
inline Match::RandomSource coin(double value)
{
    return [value] { return value; };
}

// The marks on the board.
inline int marks(const Match& match)
{
    return static_cast<int>(std::count_if(match.board().begin() + 1, match.board().end(),
                                          [](const std::string& m) { return !m.empty(); }));
}

// The first free cell, from cell 1 on; 0 on a full board.
inline int freeCell(const Match& match)
{
    for (int k = 1; k <= kCells; ++k)
        if (match.board()[k].empty())
            return k;
    return 0;
}

} // namespace tessarind::testing
