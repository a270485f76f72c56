/*
 * Against the computer, undoes player 2's trailing moves and then one of player 1's; otherwise
 * undoes a single move.
 */
#include "take_back.h"

#include <cassert>

namespace tessarind::ui {

bool canTakeBack(const Round& round)
{
    const auto& moves = round.match.moves();
    if (!round.computer)
        return !moves.empty();
    // The computer may have moved first, so a move on the board need not be the person's.
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (round.match.playerOfMove(i) == 1)
            return true;
    return false;
}

TakenBack takeBack(Round& round)
{
    assert(canTakeBack(round));
    Match& match = round.match;
    TakenBack gone;
    // Stops at a move of player 1, which the precondition guarantees.
    while (round.computer && match.playerOfMove(match.moves().size() - 1) == 2) {
        gone.replyCell = match.moves().back();
        gone.replyMark = match.board()[gone.replyCell];
        match.takeBack();
    }
    gone.cell = match.moves().back();
    gone.mark = match.board()[gone.cell];
    match.takeBack();
    return gone;
}

} // namespace tessarind::ui
