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
#include <set>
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
    // mistake or blunder not yet tried from move `from` on, else the first
    // one before it (0 first; against the computer, only the person's), is
    // worked out, and ready() follows. False when every one has been tried.
    bool start(const Round& round, std::vector<engine::ReviewedMove> judged, int from);
    // During a try: the round's next mistake not yet tried after the one
    // tried, as start() does; false when none is left.
    bool next();
    // Of the round's mistakes, how many tries found a move that keeps what
    // the position held, and how many there are; the tally starts afresh
    // with another round.
    int foundCount() const { return static_cast<int>(found_.size()); }
    int mistakeCount() const { return static_cast<int>(mistakes_.size()); }
    // The mistake on the board: which of the round's it is, 1 first.
    int ordinal() const;
    // A mistake of the round is left to try after the one on the board.
    bool anyUntried() const { return tried_.size() < mistakes_.size(); }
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
    // The try on the board is over: what its first move found counts.
    void count();

    TryRun run_;
    std::function<void(int)> computerMoved_;
    std::optional<Round> parked_;                // the round set aside
    std::unique_ptr<ComputerPlayer> computer_;   // the perfect one, between tries
    std::vector<engine::ReviewedMove> judged_;   // the round's moves
    std::vector<int> mistakes_;                  // the moves to try, in order
    std::vector<int> roundCells_;                // the round the tally is of, from the empty board
    std::set<int> tried_, found_;                // its mistakes tried, and found, by move
};

} // namespace tessarind::ui
