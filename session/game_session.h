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
#include "computer_player.h"
#include "hint_finder.h"
#include "hint_run.h"
#include "levels.h"
#include "match.h"
#include "note.h"
#include "puzzle_flow.h"
#include "puzzle_run.h"
#include "review_run.h"
#include "round.h"
#include "try_flow.h"
#include "turn.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessarind::ui {

class GameSession : public QObject {
    Q_OBJECT

public:
    static inline const QString kComputerName = QString::fromLatin1(kComputerPlayerName);

    // What changed, and so what the window is to tell.
    enum class Change {
        RoundStart,         // a new round is on the board
        PersonsMove,        // a move by a player at the window; cell: its cell
        ComputersMove,      // cell: the computer's
        TakenBack,          // cell: the person's move taken back, now free
        NothingToTakeBack,  // a take-back asked for with none to make
        HintShown,          // cell: the hinted cell
        Judged,             // a puzzle move made before its judgement is judged
        AnalysisValue,      // cell: its value was found for the position shown
        AnalysisSummary,    // every free cell's value is in, after the analysis was switched on
        AnalysisOff,        // the analysis was switched off; no cell has a value
        ReviewShown,        // the review opened or stepped; cell: the move's, 0 at the start
        ReviewClosed,       // by its own key: the board is the round's own again
        ReviewLeft,         // for a move, take-back, hint or new round, told next
        AnalysisDone,       // every free cell's value is in, after a change of position
        NothingToReview,    // a review asked for with no move to review
        MovesCopied,        // the round's moves were copied; the note says so
        MovesPasted,        // a round pasted in is on the board; the note says so
        PasteRefused,       // what was pasted is no round, or not here; the note says why
        NothingToTry,       // no mistake is left to try; the note says so
    };
    Q_ENUM(Change)

    // The changes after which the position is another: the analysis, the
    // computer's turn and the hint start again from it.
    static constexpr bool movesPosition(Change change)
    {
        return change == Change::RoundStart || change == Change::PersonsMove || change == Change::ComputersMove
            || change == Change::TakenBack || change == Change::MovesPasted;
    }
    // The changes that end a note on the result line: all but the notes
    // themselves and what comes without a key, click or move (values found,
    // a puzzle move's judgement).
    static constexpr bool endsNote(Change change)
    {
        switch (change) {
        case Change::AnalysisValue:
        case Change::AnalysisSummary:
        case Change::AnalysisDone:
        case Change::Judged:
        case Change::NothingToTakeBack:
        case Change::NothingToReview:
        case Change::MovesCopied:
        case Change::MovesPasted:
        case Change::PasteRefused:
        case Change::NothingToTry: return false;
        default: return true;
        }
    }

    // What the last take-back removed: the person's move and the
    // computer's reply to it, if it had come; between two people, the last
    // move alone.
    struct TakenBack {
        int cell = 0;
        std::string mark;
        int replyCell = 0;
        std::string replyMark;
    };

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
    // The analysis and the review, while there are hints; else none.
    const AnalysisRun* analysis() const { return analysis_.get(); }
    const ReviewRun* review() const { return review_.get(); }

    // The review: every move of the round judged, off this thread, then
    // shown from the end. A second call, like closeReview(), closes it.
    // There is a review after a round, or between two people who asked for
    // coaching at any move; else NothingToReview.
    void toggleReview();
    bool canReview() const;
    bool reviewing() const { return review_ && review_->open(); }
    // Steps to the position after move `step` (0: before the first), kept
    // within the round. Caller guarantees reviewing().
    void stepReview(int step);
    // A step `by` moves from the one shown; from the summary a step back
    // shows the last move's own line first. Caller guarantees reviewing().
    void stepReviewBy(int by);
    // The position shown, 0 to reviewLength(); -1 outside the review.
    int reviewStep() const { return reviewing() ? review_->shown() : -1; }
    int reviewLength() const { return reviewing() ? review_->length() : 0; }
    // The round's position, or the review's.
    const Match& shownMatch() const { return reviewing() ? review_->board() : round_.match; }
    // By the review's own key; a move, take-back, new round and hint close
    // it too, as their first step.
    void closeReview();
    // The round's moves from the empty board as the solver program reads
    // them: "3 17 4".
    QString movesText() const;
    // In a review: the mistake or blunder shown, or the next one after the
    // step shown, tried again from the position before it, its player to
    // move against the perfect computer (against the computer, only the
    // person's own). PLAY AGAIN then tries the next, and after the last the
    // round and its review come back.
    void tryMistake();
    // A mistake can be asked for: in a review, or in a try once its first
    // move is judged, for the next one without playing the try out.
    bool canTry() const { return (reviewing() && !trying()) || (trying() && !valuesHidden()); }
    // Ends the try: the round and its review come back at the move tried.
    void endTry();
    bool trying() const { return tries_ && tries_->active(); }
    // A try's first move is still to find: no cell has a value, which would
    // give the answer away; the analysis comes back once it is judged.
    bool valuesHidden() const { return trying() && tries_->run().state() == TryRun::State::Finding; }
    const TryRun* tryRun() const { return tries_ ? &tries_->run() : nullptr; }
    const TryFlow* tryFlow() const { return tries_.get(); }
    // Copy Moves: the round's moves so far, as movesText() gives them,
    // handed to `write` (the clipboard's), and the note says so; with no move
    // yet, only the note.
    void copyMoves(const std::function<void(const QString&)>& write);
    // A move has been made to copy.
    bool canCopy() const { return !round_.startMoves.empty() || !round_.match.moves().empty(); }
    // A round in the solver's form ("23 12 24 32") put on the board, its
    // moves the round's own, to play on, analyse or review: the players keep
    // their marks, and against the computer the person takes the side to
    // move. Refused, with the solver's reason, for a line that is no round,
    // and in a puzzle. `read` gives the clipboard's text, or nothing when
    // the clipboard did not answer; it is asked only for a paste that can be.
    using ClipboardReader = std::function<std::optional<QString>()>;
    void pasteMoves(const ClipboardReader& read);
    // A paste would be taken: a coached round on the board, not a puzzle's
    // nor a try's.
    bool canPaste() const { return coaching() && begun_ && !puzzles() && !trying(); }
    void pasteMoves(const QString& line)
    {
        pasteMoves([&line] { return std::optional<QString>(line); });
    }
    // A note on the result line, "Nothing to take back" and the like, shown
    // until the next key, click or move; every change but values coming in
    // and a puzzle's judgement ends it. Gives whether there was one.
    bool clearNote();

    const Match& match() const { return round_.match; }
    // The turn on the board, as the computer, the hint and the analysis
    // are handed it.
    Turn turn() const;
    bool begun() const { return begun_; }
    bool againstComputer() const { return round_.computer != nullptr; }
    // Hints and take-backs are there.
    bool coaching() const { return hints_ != nullptr; }
    bool puzzles() const { return round_.puzzle.has_value(); }
    bool roundOpen() const { return round_.match.state() == RoundState::Open; }
    bool computersTurn() const;
    // The round is open, the cells exist, and a person is to move.
    bool personsTurn() const { return begun_ && roundOpen() && !computersTurn(); }
    bool computerThinking() const { return round_.computer && round_.computer->thinking(); }
    bool canTakeBack() const;
    bool canHint() const { return hints_ && personsTurn(); }
    // The hinted cell until the next move, else 0.
    int hintedCell() const { return hints_ && hints_->shown() ? hints_->shown()->cell : 0; }
    const TakenBack& lastTakenBack() const { return takenBack_; }
    // The note on the result line, else empty.
    const Note& note() const { return note_; }
    // The hint shown until the next move, else none.
    const Hint* shownHint() const { return hints_ && hints_->shown() ? &*hints_->shown() : nullptr; }
    // The person won the puzzle in time.
    bool puzzleSolved() const;
    const PuzzleRun* puzzle() const { return round_.puzzle ? &*round_.puzzle : nullptr; }
    bool puzzleMissed() const { return round_.puzzle && !round_.puzzle->onTrack(); }
    std::optional<int> puzzleIndex() const;
    const ComputerPlayer* computer() const { return round_.computer.get(); }
    const HintRun* hints() const { return hints_.get(); }

signals:
    void changed(tessarind::ui::GameSession::Change change, int cell);

private:
    // The one way a change leaves the session.
    void tell(Change change, int cell);
    // The one road of a move, a person's or the computer's.
    void apply(int cell, bool byComputer);
    // After every change: tells the window, then hands the turn to the
    // computer or prepares the person's hint.
    void report(Change change, int cell);
    const std::string& moverMark() const;
    void clearHint();
    // The first step of a move, take-back, new round or hint.
    void leaveReview();
    // The try's position on the board, the round set aside the first time.
    void beginTry();
    // The note when every mistake of the round has been tried, with the tally.
    Note noMoreMistakes() const;
    // In a try: the next mistake not yet tried, or the round and its review
    // back with the tally when none is left.
    void nextMistake();
    void dropPreparedTry();

    Round round_;
    std::unique_ptr<HintRun> hints_;
    std::unique_ptr<PuzzleFlow> puzzles_;  // in a puzzle run
    bool begun_ = false;
    TakenBack takenBack_;
    Note note_;  // on the result line until the next key, click or move
    // With hints: the computer's game, puzzles and coaching.
    std::unique_ptr<AnalysisRun> analysis_;
    std::unique_ptr<ReviewRun> review_;
    std::unique_ptr<TryFlow> tries_;
    std::optional<int> reviewAt_;  // the step the review opens at, back from a try
    Note noteAfterReview_;         // and the note it then shows
};

} // namespace tessarind::ui
