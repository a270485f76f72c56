// A round as the session holds it, one value: a try sets the round on the
// board aside whole and gives it back whole.
#pragma once

#include "computer_player.h"
#include "match.h"
#include "puzzle_run.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarind::ui {

inline constexpr const char* kComputerPlayerName = "Computer";

// The computer's name against `person`: a person who takes its name is
// still told apart from it, as the computer then goes by the game's.
inline std::string computerNameAgainst(const std::string& person)
{
    return person == kComputerPlayerName ? "Tessarind" : kComputerPlayerName;
}

struct Round {
    Match match;                               // the players, their marks, the moves, who began
    std::unique_ptr<ComputerPlayer> computer;  // player 2, against the computer; else none
    std::optional<PuzzleRun> puzzle;           // in a puzzle run
    std::vector<int> startMoves;               // the moves the round began with, "X" first
};

// The round's moves from the empty board, those it began with first.
inline std::vector<int> cellsFromEmpty(const Round& round)
{
    std::vector<int> cells = round.startMoves;
    cells.insert(cells.end(), round.match.moves().begin(), round.match.moves().end());
    return cells;
}

} // namespace tessarind::ui
