// The puzzles of a run and the state of the one on the board, without a
// thread or a widget: which puzzle comes next, how many were solved, how many
// of the person's moves the forced win still takes or what was missed, the
// state before each of the person's moves for take-back, and a move made
// before its position was judged, held until the judgement comes.
#pragma once

#include "puzzles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessarind::ui {

class PuzzleRun {
public:
    // Caller guarantees engine::kMinWinIn <= winIn <= engine::kMaxWinIn.
    PuzzleRun(int winIn, std::uint64_t seed);

    // The next puzzle, none twice until a run has met them all; the one
    // before counts as solved when `lastSolved`.
    const engine::Puzzle& next(bool lastSolved);
    // The puzzle on the board, an index into engine::puzzles(winIn()); none
    // before the first.
    std::optional<int> index() const;
    int winIn() const { return winIn_; }
    int tried() const { return tried_; }
    // Solved before the one on the board.
    int solvedBefore() const { return solved_; }

    // The person's move on `cell`: judged at once when the moves that keep
    // the forced win are known, else held until judged() brings them.
    void personMoved(int cell);
    // The position the person is to move in, or moved from while the move
    // was held, has been judged: `keeping` are the moves that keep the
    // forced win in time. Caller guarantees it is not empty.
    void judged(std::vector<int> keeping);
    // Back to the state before the person's last move of this puzzle.
    // Caller guarantees there was one.
    void takeBack();

    // On track, with the keeping moves unknown and no move held: the
    // position the person is to move in wants judging.
    bool wantsJudgement() const { return !missed_ && keeping_.empty() && held_ == 0; }
    bool awaitingJudgement() const { return held_ != 0; }
    bool onTrack() const { return !missed_.has_value(); }
    // The person's moves the forced win still takes, while on track.
    int movesLeft() const { return movesLeft_; }
    // What was missed: a move that kept the forced win, and in how many of
    // the person's moves it won.
    struct Missed {
        int cell;
        int winIn;
    };
    const std::optional<Missed>& missed() const { return missed_; }

private:
    void judge(int cell);

    int winIn_;
    std::vector<int> order_;
    int tried_ = 0;
    int solved_ = 0;
    int movesLeft_ = 0;         // the person's, while on track
    std::vector<int> keeping_;  // empty while unknown
    std::optional<Missed> missed_;
    int held_ = 0;              // a move made before its judgement
    struct State {
        int movesLeft;
        std::vector<int> keeping;
        std::optional<Missed> missed;
    };
    std::vector<State> before_;  // before each of the person's moves
};

} // namespace tessarind::ui
