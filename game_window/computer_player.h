// The computer's side of the game window: it chooses its move on a thread of
// its own, so the window repaints and answers while it thinks, and hands the
// move back on the GUI thread no sooner than a fixed pause after its turn
// began, so a person sees the turn pass.
#pragma once

#include "levels.h"
#include "match.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace tessarind::ui {

class ComputerPlayer : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPause{400};

    ComputerPlayer(engine::Level level, std::uint64_t seed, QObject* parent = nullptr);
    // Stops a search under way and waits for its thread, which ends promptly.
    ~ComputerPlayer() override;

    // Begins choosing a move for the side to move of `board`. Caller
    // guarantees the round is open. A choice already under way is abandoned.
    void startTurn(const Board& board, const std::string& moverMark);

    // Abandons the choice under way, if any: no move will be handed back.
    void cancel();

    bool thinking() const { return turn_ != 0; }

    // The search position for `board`, the side to move being `moverMark`.
    static engine::Position positionOf(const Board& board, const std::string& moverMark);

signals:
    // The chosen cell, 1..32, once the pause is over.
    void movePlayed(int cell);

private:
    void deliverIfDue();
    void joinSearch();

    std::unique_ptr<engine::Opponent> opponent_;
    std::thread search_;
    std::atomic<bool> stop_{false};
    QTimer pause_;
    // Counts turns; 0 while no turn is under way. A result from an
    // abandoned turn carries an older number and is dropped.
    std::uint64_t turn_ = 0;
    std::uint64_t turns_ = 0;
    std::optional<int> chosen_;
};

} // namespace tessarind::ui
