#include "hint_finder.h"

#include "computer_player.h"
#include "opening_table.h"


namespace tessarind::ui {

QString hintText(const Hint& hint)
{
    const int moves = hint.value.movesLeft;
    switch (hint.value.outcome) {
    case engine::Outcome::Win: {
        const int own = (moves + 1) / 2;
        return QStringLiteral("Hint: cell %1 wins in %2 move%3").arg(hint.cell).arg(own).arg(own == 1 ? "" : "s");
    }
    case engine::Outcome::Loss: {
        const int own = moves / 2;
        return QStringLiteral("Hint: cell %1 holds out %2 move%3").arg(hint.cell).arg(own).arg(own == 1 ? "" : "s");
    }
    case engine::Outcome::Draw:
        break;
    }
    return QStringLiteral("Hint: cell %1 draws").arg(hint.cell);
}

HintFinder::HintFinder(QObject* parent) : QObject(parent), solver_(std::make_unique<engine::Solver>()) {}

HintFinder::~HintFinder() { cancel(); }

void HintFinder::cancel()
{
    stop_ = true;
    if (search_.joinable())
        search_.join();
    stop_ = false;
    request_ = 0;
}

void HintFinder::find(const Board& board, const std::string& moverMark, bool everyBest)
{
    cancel();
    request_ = ++requests_;
    const engine::Position position = ComputerPlayer::positionOf(board, moverMark);
    const std::uint64_t request = request_;
    // The solver is used by this one thread at a time: the previous search
    // has been joined above.
    solver_->setStopFlag(&stop_);
    search_ = std::thread([this, position, request, everyBest] {
        try {
            Hint hint;
            if (everyBest) {
                const engine::Value value = engine::exactValue(*solver_, position);
                hint = {value.best.front(), value};
            } else {
                const engine::BestMove best = engine::cheapestBestMove(*solver_, position);
                hint = {best.cell, best.value};
            }
            QMetaObject::invokeMethod(this, [this, request, hint] {
                if (request != request_)
                    return;
                request_ = 0;
                if (search_.joinable())
                    search_.join();
                emit found(hint);
            }, Qt::QueuedConnection);
        } catch (const engine::SearchCancelled&) {
            // Abandoned: nothing is handed back.
        }
    });
}

} // namespace tessarind::ui
