// A mistake of a round tried again, without a widget: the position before
// the move that lost what it held, to be played from there against the
// perfect computer, and whether the first move found one that keeps it.
// Which moves keep it is worked out on a search thread before the try
// begins.
#pragma once

#include "analysis.h"
#include "review.h"
#include "search_thread.h"
#include "solver.h"

#include <QObject>

#include <memory>
#include <vector>

namespace tessarind::ui {

class TryRun : public QObject {
    Q_OBJECT

public:
    explicit TryRun(QObject* parent = nullptr);
    ~TryRun() override;

    // Works out the moves that keep what `position` holds, before `mistake`
    // (move `move` of the round, 0 first) was played there; ready() follows.
    // Caller guarantees the mistake is a mistake or a blunder made in
    // `position`.
    void prepare(const engine::Position& position, const engine::ReviewedMove& mistake, int move);
    // Stops the working-out under way and ends the try.
    void finish();
    bool preparing() const { return search_.running(); }
    // A try is on, from ready() to finish().
    bool active() const { return active_; }

    // The round's move tried again, 0 first; what the best move was.
    int move() const { return move_; }
    const engine::MoveValue& best() const { return best_; }
    // The person's first move in the try: found, if it keeps the outcome,
    // else missed. Later moves are not judged.
    void judge(int cell);
    // The judged move was taken back: the first move is to find again.
    void unjudge() { state_ = State::Finding; }
    enum class State { Finding, Found, Missed };
    State state() const { return state_; }
    int played() const { return played_; }

signals:
    void ready();

private:
    std::unique_ptr<engine::Solver> solver_;
    SearchThread search_;  // after its solver: the search ends before the solver goes
    bool active_ = false;
    int move_ = 0;
    engine::MoveValue best_{};
    std::vector<int> keeping_;
    State state_ = State::Finding;
    int played_ = 0;
};

} // namespace tessarind::ui
