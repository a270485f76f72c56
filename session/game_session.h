// The game's flow, without a widget: the match and its turns, the computer
// player and when it moves, hints, take-backs and the notes of keys that
// found nothing to do. The round on the board is one Round; the puzzles,
// the tries of mistakes, the analysis and the review are parts of their own
// that the session hands the round or its positions, and whose news it
// passes on. The game window reports the players' clicks and keys to it and
// shows what it tells; everything the game does in answer is decided here.
//
// Play against the computer and puzzles are beyond the two-player game: in
// both, player 1 is the person and player 2 the computer, which moves on its
// own a moment after the turn passes to it. Hints, take-backs, the analysis
// of every free cell and the review of a round exist only there, and between
// two people who asked for coaching.
#pragma once

#include "analysis_run.h"
#include "change.h"
#include "computer_player.h"
#include "hint_finder.h"
#include "hint_run.h"
#include "line_run.h"
#include "levels.h"
#include "match.h"
#include "note.h"
#include "puzzle_flow.h"
#include "puzzle_run.h"
#include "review_flow.h"
#include "round.h"
#include "round_transfer.h"
#include "take_back.h"
#include "turn.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

    // The analysis: while it is on, every free cell's value for the player
    // to move is looked for, off this thread, whenever the position changes,
    // and each is told as it is found. Values of an earlier position are
    // dropped before the change is told, so none is ever told for another.
    void toggleAnalysis();
    bool analysing() const { return analysis_ && analysis_->on(); }
    // Cell k's value in the round's position, once found; else nothing.
    const std::optional<engine::MoveValue>& cellValue(int k) const;

    // The review: every move of the round judged, off this thread, then
    // shown from the end. A second call, like closeReview(), closes it.
    // There is a review after a round, or between two people who asked for
    // coaching at any move; else NothingToReview. A move, take-back, new
    // round and hint close it too, as their first step.
    void toggleReview();
    void closeReview();
    bool canReview() const;
    bool reviewing() const { return reviews_ && reviews_->open(); }
    // Caller guarantees reviewing() for both: the position after move
    // `step` (0: before the first), or `by` moves from the one shown.
    void stepReview(int step);
    void stepReviewBy(int by);
    // The position shown, 0 to its length; -1 outside the review.
    int reviewStep() const { return reviewing() ? reviews_->run().shown() : -1; }
    // The round's position, or the review's.
    const Match& shownMatch() const { return reviewing() ? reviews_->run().board() : round_.match; }

    // In a review: the mistake or blunder shown, or the next one after the
    // step shown, tried again from the position before it, its player to
    // move against the perfect computer (against the computer, only the
    // person's own); in a try, the next one. PLAY AGAIN in a try tries the
    // next, and after the last the round and its review come back.
    void tryMistake();
    bool canTry() const { return reviews_ && reviews_->canTry(); }
    // Ends the try: the round and its review come back at the move tried.
    void endTry();
    bool trying() const { return reviews_ && reviews_->trying(); }
    bool valuesHidden() const { return reviews_ && reviews_->valuesHidden(); }

    // The line of perfect play from the position the coach shows: in the
    // analysis on a person's turn, at a review's step, or in a try once its
    // first move is judged; else the note says where it comes. Again, it
    // hides; so do Escape (hideLine()) and every other key, click or move.
    // At a review's mistake or blunder the line after it comes first, then
    // the line with a best move instead, from the step before.
    void toggleLine();
    bool hideLine();
    bool canShowLine() const;
    const LineRun* line() const { return lines_.get(); }
    bool lineShown() const { return lines_ && lines_->shown(); }

    // The round's moves from the empty board as the solver program reads
    // them: "3 17 4".
    QString movesText() const { return tessarind::ui::movesText(round_); }
    // Copy Moves: the moves handed to `write` (the clipboard's), and the
    // note says so; with no move yet, only the note.
    void copyMoves(const std::function<void(const QString&)>& write);
    bool canCopy() const { return !round_.startMoves.empty() || !round_.match.moves().empty(); }
    // A round in the solver's form ("23 12 24 32") put on the board, its
    // moves the round's own, to play on, analyse or review. Refused, with
    // why, for a line that is no round, in a puzzle and in a try. `read`
    // gives the clipboard's text, or nothing when the clipboard did not
    // answer; it is asked only for a paste that can be.
    using ClipboardReader = std::function<std::optional<QString>()>;
    void pasteMoves(const ClipboardReader& read);
    void pasteMoves(const QString& line)
    {
        pasteMoves([&line] { return std::optional<QString>(line); });
    }
    bool canPaste() const { return coaching() && begun_ && !puzzles() && !trying(); }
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
    bool roundOpen() const { return round_.match.state() == RoundState::Open; }
    bool computersTurn() const { return round_.computer && round_.match.currentPlayerNumber() == 2 && roundOpen(); }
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
    const AnalysisRun* analysis() const { return analysis_.get(); }
    const ReviewRun* review() const { return reviews_ ? &reviews_->run() : nullptr; }
    const TryFlow* tryFlow() const { return reviews_ ? &reviews_->tries() : nullptr; }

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
    // another, hands its turn to the computer, the hint and the analysis.
    void report(Change change, int cell);
    // The turn on the board, as they are handed it.
    Turn turn() const;
    const std::string& moverMark() const;
    void clearHint();
    // The first step of a move, take-back, new round or hint.
    void leaveReview();
    // A try is ready: its round on the board, the round set aside the
    // first time.
    void beginTry();
    // The round on the board is another, a try's or the one set aside.
    void swapped();
    void nextMistake();

    Round round_;
    std::unique_ptr<HintRun> hints_;
    std::unique_ptr<PuzzleFlow> puzzles_;  // in a puzzle run
    bool begun_ = false;
    TakenBack takenBack_;
    Note note_;  // on the result line until the next key, click or move
    // With hints: the computer's game, puzzles and coaching.
    std::unique_ptr<AnalysisRun> analysis_;
    std::unique_ptr<ReviewFlow> reviews_;
    std::unique_ptr<LineRun> lines_;
};

} // namespace tessarind::ui
