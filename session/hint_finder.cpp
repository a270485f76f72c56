/*
 * Turns a board into a solver position and solves it in a search job; the function the job returns
 * emits found() with a cell and the position's value.
 */
#include "hint_finder.h"

#include "computer_player.h"
#include "exact.h"


#include <cassert>

namespace tessarind::ui {

HintFinder::HintFinder(QObject* parent)
    : QObject(parent), solver_(std::make_unique<engine::Solver>()), search_(this)
{
    solver_->setStopFlag(search_.stopFlag());
}

void HintFinder::find(const Board& board, const std::string& moverMark, bool everyBest)
{
    const engine::Position position = ComputerPlayer::positionOf(board, moverMark);
    assert(position.open());
    search_.start([this, position, everyBest] {
        Hint hint;
        if (everyBest) {
            const engine::Value value = engine::exactValue(*solver_, position);
            // Several moves may keep the same value, and a puzzle's judge must accept each; the
            // hint's own cell is just the first.
            hint = {value.best.front(), value};
        } else {
            const engine::BestMove best = engine::cheapestBestMove(*solver_, position);
            hint = {best.cell, best.value};
        }
        return std::function<void()>([this, hint] { emit found(hint); });
    });
}

} // namespace tessarind::ui
