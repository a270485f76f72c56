// The turn on the board, taken once after each move (or take-back, new
// round, paste) and handed whole to each part that acts on a turn: the
// computer, the hint and the analysis, each with its own rule of when.
#pragma once

#include "board.h"

#include <string>

namespace tessarind::ui {

struct Turn {
    Board board;
    std::string moverMark;
    bool open = false;            // the cells exist and the round goes on
    bool computerToMove = false;  // the computer's turn, in an open round
    bool valuesHidden = false;    // a try's first move is still to find: no cell shows a value

    bool personToMove() const { return open && !computerToMove; }
};

} // namespace tessarind::ui
