// A run of puzzles as a flow of its own: each puzzle put on the board, and
// the judging of the person's moves, which the exact solver works out on a
// thread of its own while the computer answers. The run's state (the moves
// left, what was missed) is the round's PuzzleRun; the flow acts on the
// round on the board, which it is given once.
#pragma once

#include "hint_finder.h"
#include "round.h"

#include <QObject>

#include <vector>

namespace tessarind::ui {

class PuzzleFlow : public QObject {
    Q_OBJECT

public:
    // `onBoard` is the session's round, which outlives the flow; a try may
    // swap other rounds in and out of it. Caller guarantees it holds a
    // puzzle run.
    explicit PuzzleFlow(Round& onBoard, QObject* parent = nullptr);

    // The next puzzle on the board, the person to move with whichever mark
    // that is; the one before counts as solved when it was.
    void next();
    // The person's move, judged now or once its position has been.
    void personMoved(int cell);
    // The computer's reply: the person's next position wants judging.
    void computerMoved() { judgeIfWanted(); }
    // The person's last move taken back with the reply.
    void takenBack();
    // The person won the puzzle in time.
    bool solved() const;

signals:
    // A move made before its position was judged has been judged now.
    void heldMoveJudged();

private:
    void judged(const std::vector<int>& keeping);
    void judgeIfWanted();
    bool open() const { return round_.match.state() == RoundState::Open; }

    Round& round_;
    HintFinder judge_;
};

} // namespace tessarind::ui
