// The round's moves as text, out to the clipboard and in from it, in the
// solver program's form ("3 17 4": cells from the empty board, "X" first).
#pragma once

#include "note.h"
#include "round.h"

#include <QString>

#include <optional>
#include <vector>

namespace tessarind::ui {

// The round's moves from the empty board, those it began with first.
QString movesText(const Round& round);

// A line pasted in, read: its cells, or the note that refuses it.
struct PastedRound {
    std::vector<int> cells;
    Note refusal;  // empty when the cells are a round to put on the board
};
// Nothing for `line`: the clipboard did not answer.
PastedRound readPasted(const std::optional<QString>& line);

// Puts `cells` on the board as the round's own moves, none of them one it
// began with: two people keep their marks; against the computer the
// person, player 1, takes the side to move. Caller guarantees the cells
// are a pasted round that was not refused.
void putOnBoard(Round& round, const std::vector<int>& cells);

} // namespace tessarind::ui
