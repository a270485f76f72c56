// Trying a round's mistakes again, as a flow of its own: which mistake comes
// next, the try's round against the perfect computer, and the round on the
// board, set aside for the tries and given back whole at their end. The
// try's TryRun judges each first move.
#pragma once

#include "computer_player.h"
#include "review.h"
#include "round.h"
#include "try_run.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessarind::ui {

class TryFlow : public QObject {
    Q_OBJECT

public:
    // The perfect computer's moves in a try go to `computerMoved`.
    explicit TryFlow(std::function<void(int)> computerMoved, QObject* parent = nullptr);
    ~TryFlow() override;

    const TryRun& run() const { return run_; }
    // A try is on the board, from begin() to end().
    bool active() const { return run_.active(); }
    // The round on the board is set aside for the tries.
    bool roundSetAside() const { return parked_.has_value(); }

    // From the review of `round`, whose moves are `judged`: the first
    // mistake or blunder from move `from` on (0 first; against the
    // computer, only the person's) is worked out, and ready() follows.
    // False when there is none.
    bool start(const Round& round, std::vector<engine::ReviewedMove> judged, int from);
    // During a try: the round's next mistake after the one tried, as
    // start() does; false when none is left.
    bool next();
    // On ready(): the try's round put on the board, the player who erred
    // as player 1 to move against the perfect computer; `onBoard` is set
    // aside the first time. Caller guarantees ready() has come.
    void begin(Round& onBoard);
    // Ends the try, and a try asked for but not yet begun. The round set
    // aside comes back into `onBoard`; gives the review's step of the move
    // after the one tried, or nothing when no round was set aside.
    std::optional<int> end(Round& onBoard);
    // A try asked for but not yet begun goes; one on the board stays.
    void dropPrepared();

    // The person's move in the try, for its judgement; taken back.
    void judge(int cell) { run_.judge(cell); }
    void unjudge() { run_.unjudge(); }

signals:
    void ready();

private:
    bool prepare(const Round& round, int from);

    TryRun run_;
    std::function<void(int)> computerMoved_;
    std::optional<Round> parked_;                // the round set aside
    std::unique_ptr<ComputerPlayer> computer_;   // the perfect one, between tries
    std::vector<engine::ReviewedMove> judged_;   // the round's moves
};

} // namespace tessarind::ui
