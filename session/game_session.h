// The game's flow, without a widget: the match and its turns, the computer
// player and when it moves, hints, take-backs and the notes of keys that
// found nothing to do. The round on the board is one Round; the puzzles and
// the coach (the analysis, the review, the tries of mistakes, the line, and
// copy and paste) are parts of their own that the session hands the round or
// its turns, and whose news it passes on. The game window reports the
// players' clicks and keys to it, and the coach's keys to the coach, and
// shows what it tells; everything the game does in answer is decided there.
//
// Play against the computer and puzzles are beyond the two-player game: in
// both, player 1 is the person and player 2 the computer, which moves on its
// own a moment after the turn passes to it. Hints, take-backs, the analysis
// of every free cell and the review of a round exist only there, and between
// two people who asked for coaching.
#pragma once

#include "change.h"
#include "coach.h"
#include "computer_player.h"
#include "hint_finder.h"
#include "hint_run.h"
#include "levels.h"
#include "match.h"
#include "note.h"
#include "puzzle_flow.h"
#include "puzzle_run.h"
#include "round.h"
#include "round_transfer.h"
#include "take_back.h"
#include "turn.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tessarind::ui {

class GameSession : public QObject {
    Q_OBJECT

public:
    static inline const QString kComputerName = QString::fromLatin1(kComputerPlayerName);
    using Change = tessarind::ui::Change;
    using TakenBack = tessarind::ui::TakenBack;

    // With a computer level, player 2 is the computer. With a puzzle length
    // (engine::kMinWinIn..kMaxWinIn) every round is a puzzle against the
    // perfect computer, whatever level is given. With `coach`, two people
    // have hints, for the player to move, and take-backs, a move at a time;
    // the computer and puzzles have them anyway.
    GameSession(Match::RandomSource random, std::optional<engine::Level> computer,
                std::optional<int> puzzleWinIn, bool coach = false, QObject* parent = nullptr);
    ~GameSession() override;

    // The typed names; against the computer player 2's is the computer's.
    // Starts the first round, but nothing moves before begin().
    void setUpMatch(const QString& player1, const QString& player2);
    // The cells exist: the first round's flow starts (a puzzle's position,
    // the computer's turn). Caller guarantees setUpMatch() came first.
    void begin();

    // A move by the player to move at the window. Refused, with nothing
    // changed, before begin(), on the computer's turn, on a cell that is not
    // free, or in a round that is over.
    bool play(int cell);
    // PLAY AGAIN; refused while the round is open.
    bool playAgain();
    // The person's last move with the computer's reply (also while the
    // computer thinks, and after the round ended), never the moves a round
    // began with; between two people, the last move. Says
    // NothingToTakeBack when there is none.
    void takeBack();
    // A best move for the player to move, shown as soon as it is found.
    void askHint();

    // The coach's views, where there are hints; else none.
    Coach* coach() { return coach_.get(); }
    const Coach* coach() const { return coach_.get(); }
    bool analysing() const { return coach_ && coach_->analysing(); }
    bool reviewing() const { return coach_ && coach_->reviewing(); }
    bool trying() const { return coach_ && coach_->trying(); }
    bool lineShown() const { return coach_ && coach_->lineShown(); }
    // The round's position, or the review's.
    const Match& shownMatch() const { return reviewing() ? coach_->review().board() : round_.match; }

    // The round's moves from the empty board as the solver program reads
    // them: "3 17 4".
    QString movesText() const { return tessarind::ui::movesText(round_); }
    // A note on the result line, "Nothing to take back" and the like, shown
    // until the next key, click or move; every change but values coming in
    // and a puzzle's judgement ends it. Gives whether there was one.
    bool clearNote();
    const Note& note() const { return note_; }

    const Match& match() const { return round_.match; }
    bool againstComputer() const { return round_.computer != nullptr; }
    // Hints and take-backs are there.
    bool coaching() const { return hints_ != nullptr; }
    bool puzzles() const { return round_.puzzle.has_value(); }
    bool roundOpen() const { return isOpen(round_); }
    bool computersTurn() const { return computerToMove(round_); }
    // The round is open, the cells exist, and a person is to move.
    bool personsTurn() const { return begun_ && roundOpen() && !computersTurn(); }
    bool canTakeBack() const { return coaching() && begun_ && tessarind::ui::canTakeBack(round_); }
    bool canHint() const { return hints_ && personsTurn(); }
    const TakenBack& lastTakenBack() const { return takenBack_; }
    // The hint shown until the next move, and its cell; else none and 0.
    const Hint* shownHint() const { return hints_ && hints_->shown() ? &*hints_->shown() : nullptr; }
    int hintedCell() const { return shownHint() ? shownHint()->cell : 0; }
    // The person won the puzzle in time.
    bool puzzleSolved() const { return puzzles_ && puzzles_->solved(); }
    bool puzzleMissed() const { return round_.puzzle && !round_.puzzle->onTrack(); }
    std::optional<int> puzzleIndex() const { return round_.puzzle ? round_.puzzle->index() : std::nullopt; }

    // The parts, while there are hints (the computer, while it plays); else none.
    const PuzzleRun* puzzle() const { return round_.puzzle ? &*round_.puzzle : nullptr; }
    const ComputerPlayer* computer() const { return round_.computer.get(); }
    const HintRun* hints() const { return hints_.get(); }

signals:
    void changed(tessarind::ui::Change change, int cell);

private:
    // The one way a change leaves the session.
    void tell(Change change, int cell);
    // A note on the result line, told as `change`, which keeps it.
    void say(const Note& note, Change change);
    // The computer stops thinking and the hint goes: the position is to be
    // another.
    void stopTurn();
    // The one road of a move, a person's or the computer's.
    void apply(int cell, bool byComputer);
    // After every change: tells the window, then, when the position is
    // another, hands its turn to the computer, the hint and the coach.
    void report(Change change, int cell);
    // The turn on the board, as they are handed it.
    Turn turn() const { return turnOf(round_, begun_, coach_ && coach_->valuesHidden()); }
    void clearHint();
    // The first step of a move, take-back, new round or hint.
    void leaveReview();
    // The round on the board is another, a try's or the one set aside.
    void swapped();
    // A pasted round's cells are the round on the board. Caller guarantees
    // they are a round readPasted() did not refuse, so at least one.
    void putPasted(const std::vector<int>& cells);

    Round round_;
    std::unique_ptr<HintRun> hints_;
    std::unique_ptr<PuzzleFlow> puzzles_;  // in a puzzle run
    bool begun_ = false;
    TakenBack takenBack_;
    Note note_;  // on the result line until the next key, click or move
    std::unique_ptr<Coach> coach_;  // with hints: the computer's game, puzzles and coaching
};

} // namespace tessarind::ui
