/*
 * Keeps a hint ready ahead of the request: prepare() starts the search, ask() shows its result or
 * records a wish, and clear() drops both.
 */
#include "hint_run.h"

namespace tessarind::ui {

HintRun::HintRun(QObject* parent) : QObject(parent)
{
    connect(&finder_, &HintFinder::found, this, [this](const Hint& hint) {
        ready_ = hint;
        // The wish is cleared before the signal, so a slot may call ask() at once.
        if (std::exchange(wanted_, false))
            emit wantedFound();
    });
}

void HintRun::prepare(const Board& board, const std::string& moverMark)
{
    ready_.reset();
    finder_.find(board, moverMark);
}

bool HintRun::ask(const Board& board, const std::string& moverMark)
{
    if (!ready_) {
        wanted_ = true;
        if (!finder_.searching())
            finder_.find(board, moverMark);
        return false;
    }
    // A taken cell means the hint is outdated; no wish is recorded.
    if (!board[ready_->cell].empty())
        return false;
    shown_ = ready_;
    return true;
}

void HintRun::clear()
{
    finder_.cancel();
    ready_.reset();
    shown_.reset();
    wanted_ = false;
}

} // namespace tessarind::ui
