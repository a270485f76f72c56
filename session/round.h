// A round as the session holds it, one value: a try sets the round on the
// board aside whole and gives it back whole.
#pragma once

#include "computer_player.h"
#include "match.h"
#include "puzzle_run.h"
#include "turn.h"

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

inline bool isOpen(const Round& round) { return round.match.state() == RoundState::Open; }
// Player 2 is the computer, and it is its turn in an open round.
inline bool computerToMove(const Round& round)
{
    return round.computer && round.match.currentPlayerNumber() == 2 && isOpen(round);
}
inline const std::string& moverMarkOf(const Round& round)
{
    return round.match.currentPlayerNumber() == 1 ? round.match.player1Mark() : round.match.player2Mark();
}
// The turn on the board, once the cells exist (`begun`), as the parts that
// act on a turn are handed it.
inline Turn turnOf(const Round& round, bool begun, bool valuesHidden)
{
    return {round.match.board(), moverMarkOf(round), begun && isOpen(round), computerToMove(round), valuesHidden};
}

// The round's moves from the empty board, those it began with first.
inline std::vector<int> cellsFromEmpty(const Round& round)
{
    std::vector<int> cells = round.startMoves;
    cells.insert(cells.end(), round.match.moves().begin(), round.match.moves().end());
    return cells;
}

} // namespace tessarind::ui
