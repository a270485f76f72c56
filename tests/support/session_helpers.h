// Readings of a session's round that its tests and the window's share.
#pragma once

#include "computer_player.h"
#include "game_session.h"
#include "match_helpers.h"

namespace tessarind::testing {

// The search position on the match's board, for the player to move.
inline engine::Position moverPosition(const Match& m)
{
    return ui::ComputerPlayer::positionOf(m.board(), m.currentPlayerNumber() == 1 ? m.player1Mark() : m.player2Mark());
}

inline engine::Position positionOf(const ui::GameSession& session) { return moverPosition(session.match()); }

} // namespace tessarind::testing
