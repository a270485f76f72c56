// A round as text, the one form the solver program reads and the game
// copies and pastes: the cells played from the empty board, "X" first,
// separated by blanks ("23 12 24 32").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarind::engine {

// A line read as a round: its cells when they are one (distinct, none after
// a line is complete or the board full), with whether the last completed a
// line; else why not, in the words of an "error: " answer.
struct RoundReading {
    std::vector<int> cells;
    std::string error;  // empty for a round
    bool won = false;
};
RoundReading readRound(std::string_view line);

// The cells as the line readRound() reads back: "3 17 4".
std::string roundText(const std::vector<int>& cells);

} // namespace tessarind::engine
