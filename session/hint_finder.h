// A best move for the side to move, found by the exact solver on a thread of
// its own so the window answers meanwhile: the hint, and the puzzle's judge
// of which moves keep the forced win.
#pragma once

#include "match.h"
#include "search_thread.h"
#include "solver.h"

#include <QObject>

#include <memory>

namespace tessarind::ui {

struct Hint {
    int cell;             // 1..32
    engine::Value value;  // of the position, which the cell keeps
};

class HintFinder : public QObject {
    Q_OBJECT

public:
    explicit HintFinder(QObject* parent = nullptr);

    // Looks for a best move for `moverMark` on `board`; with `everyBest`,
    // the hint's value holds every best move. Caller guarantees the round
    // is open. A search under way is abandoned.
    void find(const Board& board, const std::string& moverMark, bool everyBest = false);
    // Abandons the search under way, if any: nothing will be handed back.
    void cancel() { search_.cancel(); }
    bool searching() const { return search_.running(); }

signals:
    void found(const tessarind::ui::Hint& hint);

private:
    std::unique_ptr<engine::Solver> solver_;
    // After the solver: the search ends before the solver goes.
    SearchThread search_;
};

} // namespace tessarind::ui
