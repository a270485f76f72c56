/*
 * Searches on a worker thread, while the turn number, the chosen cell and the pause are handled on
 * the GUI thread. startTurn sets off the search and the pause together; each calls deliverIfDue
 * when it ends, and the later of the two gets the move emitted.
 */
#include "computer_player.h"

namespace tessarind::ui {

ComputerPlayer::ComputerPlayer(engine::Level level, std::uint64_t seed, QObject* parent)
    : QObject(parent), opponent_(std::make_unique<engine::Opponent>(level, seed))
{
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    connect(&pause_, &QTimer::timeout, this, &ComputerPlayer::deliverIfDue);
}

ComputerPlayer::~ComputerPlayer()
{
    stop_ = true;
    joinSearch();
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

void ComputerPlayer::joinSearch()
{
    if (search_.joinable())
        search_.join();
}

void ComputerPlayer::cancel()
{
    // The flag has to be up before the join, or the wait could last the whole search, and down
    // again before the next search, which would otherwise be told to stop.
    stop_ = true;
    joinSearch();
    stop_ = false;
    pause_.stop();
    turn_ = 0;
    chosen_.reset();
}

void ComputerPlayer::startTurn(const Board& board, const std::string& moverMark)
{
    cancel();
    turn_ = ++turns_;
    pause_.start();
    const engine::Position position = positionOf(board, moverMark);
    const std::uint64_t turn = turn_;
    // The opponent is used by this one thread at a time: the previous
    // search has been joined above.
    search_ = std::thread([this, position, turn] {
        try {
            const int cell = opponent_->chooseMove(position, &stop_);
            QMetaObject::invokeMethod(this, [this, turn, cell] {
                if (turn != turn_)
                    return;
                chosen_ = cell;
                deliverIfDue();
            }, Qt::QueuedConnection);
        } catch (const engine::SearchCancelled&) {
            // Abandoned: nothing is handed back.
        }
    });
}

void ComputerPlayer::deliverIfDue()
{
    if (!chosen_ || pause_.isActive() || turn_ == 0)
        return;
    const int cell = *chosen_;
    chosen_.reset();
    // The turn is closed and the thread joined before the signal, so a slot may call startTurn
    // straight away.
    turn_ = 0;
    joinSearch();
    emit movePlayed(cell);
}

} // namespace tessarind::ui
