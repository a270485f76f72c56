// Taking back on the round on the board: the person's last move with the
// computer's reply to it, if it had come; between two people, the last
// move alone. Never a move the round began with.
#pragma once

#include "round.h"

#include <string>

namespace tessarind::ui {

// What a take-back removed.
struct TakenBack {
    int cell = 0;
    std::string mark;
    int replyCell = 0;  // 0: the computer had not replied, or two people play
    std::string replyMark;
};

// A move is there to take back: against the computer one of the person's,
// player 1's; between two people any.
bool canTakeBack(const Round& round);
// Takes it back. Caller guarantees canTakeBack(round).
TakenBack takeBack(Round& round);

} // namespace tessarind::ui
