/*
 * Turns a position into a hint and a hint into its line of text. The search runs a job that solves
 * the position and returns a second function, which emits the result; one solver, tied to the
 * search's stop flag, serves every request.
 */
#include "hint_finder.h"

#include "computer_player.h"
#include "opening_table.h"


namespace tessarind::ui {

QString hintText(const Hint& hint)
{
    const int moves = hint.value.movesLeft;
    switch (hint.value.outcome) {
    case engine::Outcome::Win: {
        // Turns alternate from the hinted move: 3 moves left are two of the mover's own and one
        // reply, so 2.
        const int own = (moves + 1) / 2;
        return QStringLiteral("Hint: cell %1 wins in %2 move%3").arg(hint.cell).arg(own).arg(own == 1 ? "" : "s");
    }
    case engine::Outcome::Loss: {
        // Here the opponent moves last: 4 moves left give the mover 2.
        const int own = moves / 2;
        return QStringLiteral("Hint: cell %1 holds out %2 move%3").arg(hint.cell).arg(own).arg(own == 1 ? "" : "s");
    }
    case engine::Outcome::Draw:
        break;
    }
    return QStringLiteral("Hint: cell %1 draws").arg(hint.cell);
}

HintFinder::HintFinder(QObject* parent)
    : QObject(parent), solver_(std::make_unique<engine::Solver>()), search_(this)
{
    solver_->setStopFlag(search_.stopFlag());
}

void HintFinder::find(const Board& board, const std::string& moverMark, bool everyBest)
{
    const engine::Position position = ComputerPlayer::positionOf(board, moverMark);
    search_.start([this, position, everyBest] {
        Hint hint;
        if (everyBest) {
            // A puzzle's judgement needs the whole list of best moves, not one cell; front()
            // relies on that list not being empty.
            const engine::Value value = engine::exactValue(*solver_, position);
            hint = {value.best.front(), value};
        } else {
            const engine::BestMove best = engine::cheapestBestMove(*solver_, position);
            hint = {best.cell, best.value};
        }
        return std::function<void()>([this, hint] { emit found(hint); });
    });
}

} // namespace tessarind::ui
