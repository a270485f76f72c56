/*
 * Chooses the computer's move in a search and holds it until a minimum pause is over. startTurn()
 * starts both, and each calls deliverIfDue() at its end, so the later of the two emits the move.
 */
#include "computer_player.h"

namespace tessarind::ui {

ComputerPlayer::ComputerPlayer(engine::Level level, std::uint64_t seed, QObject* parent)
    : QObject(parent), opponent_(std::make_unique<engine::Opponent>(level, seed)), search_(this)
{
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    connect(&pause_, &QTimer::timeout, this, &ComputerPlayer::deliverIfDue);
}

engine::Position ComputerPlayer::positionOf(const Board& board, const std::string& moverMark)
{
    engine::Bits mover = 0, other = 0;
    for (int k = 1; k <= kCells; ++k) {
        if (board[k].empty())
            continue;
        (board[k] == moverMark ? mover : other) |= engine::cellBit(k);
    }
    return {mover, other};
}

void ComputerPlayer::cancel()
{
    search_.cancel();
    pause_.stop();
    turnUnderWay_ = false;
    chosen_.reset();
}

void ComputerPlayer::startTurn(const Board& board, const std::string& moverMark)
{
    cancel();
    turnUnderWay_ = true;
    pause_.start();
    const engine::Position position = positionOf(board, moverMark);
    search_.start([this, position] {
        const int cell = opponent_->chooseMove(position, search_.stopFlag());
        return std::function<void()>([this, cell] {
            chosen_ = cell;
            deliverIfDue();
        });
    });
}

void ComputerPlayer::deliverIfDue()
{
    // A move found after 100 ms waits for the 400 ms pause; one found after 900 ms goes out at
    // once.
    if (!chosen_ || pause_.isActive() || !turnUnderWay_)
        return;
    const int cell = *chosen_;
    // The turn is closed before the signal, because a slot may start the next turn at once and
    // clearing later would wipe it.
    chosen_.reset();
    turnUnderWay_ = false;
    emit movePlayed(cell);
}

} // namespace tessarind::ui
