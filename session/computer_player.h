// The computer as a player of the session: it chooses its move on a thread
// of its own, so the window repaints and answers while it thinks, and hands
// the move back on the GUI thread no sooner than a fixed pause after its
// turn began, so a person sees the turn pass.
#pragma once

#include "levels.h"
#include "match.h"
#include "search_thread.h"
#include "turn.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace tessarind::ui {

class ComputerPlayer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPause{400};

    // Destroyed, it stops a search under way and waits for its thread,
    // which ends promptly.
    ComputerPlayer(engine::Level level, std::uint64_t seed, QObject* parent = nullptr);

    // Begins choosing a move for the side to move of `board`. Caller
    // guarantees the round is open. A choice already under way is abandoned.
    void startTurn(const Board& board, const std::string& moverMark);
    // A new turn: its move is chosen when it is the computer's.
    void takeTurn(const Turn& turn)
    {
        if (turn.computerToMove)
            startTurn(turn.board, turn.moverMark);
    }

    // Abandons the choice under way, if any: no move will be handed back.
    void cancel();

    bool thinking() const { return turnUnderWay_; }

    // The search position for `board`, the side to move being `moverMark`.
    static engine::Position positionOf(const Board& board, const std::string& moverMark);

signals:
    // The chosen cell, 1..32, once the pause is over.
    void movePlayed(int cell);

private:
    void deliverIfDue();

    std::unique_ptr<engine::Opponent> opponent_;
    // After the opponent: the search ends before the opponent goes.
    SearchThread search_;
    QTimer pause_;
    bool turnUnderWay_ = false;
    std::optional<int> chosen_;  // the move, held until the pause is over
};

} // namespace tessarind::ui
