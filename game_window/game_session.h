// The game's flow, without a widget: the match, the computer player, the
// hint finder and the puzzle run. The game window reports the players'
// clicks and keys to it and shows what it tells; everything the game does in
// answer is decided here.
//
// Play against the computer and puzzles are beyond the two-player game: in
// both, player 1 is the person and player 2 the computer, which moves on its
// own a moment after the turn passes to it. Hints and take-backs exist only
// there.
#pragma once

#include "computer_player.h"
#include "hint_finder.h"
#include "levels.h"
#include "match.h"
#include "puzzle_run.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace tessarind::ui {

class GameSession : public QObject {
    Q_OBJECT

public:
    static inline const QString kComputerName = QStringLiteral("Computer");

    // What changed, and so what the window is to tell.
    enum class Change {
        RoundStart,         // a new round is on the board
        PersonsMove,        // a move by a player at the window; cell: its cell
        ComputersMove,      // cell: the computer's
        TakenBack,          // cell: the person's move taken back, now free
        NothingToTakeBack,  // a take-back asked for with none to make
        HintShown,          // cell: the hinted cell
        Judged,             // a puzzle move made before its judgement is judged
    };
    Q_ENUM(Change)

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

    const Match& match() const { return match_; }
    bool begun() const { return begun_; }
    bool againstComputer() const { return computer_ != nullptr; }
    // Hints and take-backs are there.
    bool coaching() const { return hints_ != nullptr; }
    bool puzzles() const { return puzzle_.has_value(); }
    bool roundOpen() const { return match_.state() == RoundState::Open; }
    bool computersTurn() const;
    // The round is open, the cells exist, and a person is to move.
    bool personsTurn() const { return begun_ && roundOpen() && !computersTurn(); }
    bool computerThinking() const { return computer_ && computer_->thinking(); }
    bool canTakeBack() const;
    bool canHint() const { return hints_ && personsTurn(); }
    // The hinted cell until the next move, else 0.
    int hintedCell() const { return shownHint_ ? shownHint_->cell : 0; }
    const TakenBack& lastTakenBack() const { return takenBack_; }
    // What the result line shows: the hint, the puzzle's state while its
    // round is open, "Solved: " before the winner's line, else the match's.
    QString resultLine() const;
    // The person won the puzzle in time.
    bool puzzleSolved() const;
    // "Puzzles solved: 1 of 2"; empty outside puzzles.
    QString puzzleTally() const;
    // The puzzle's state for news of the turn: "Win in 2", or what was
    // missed; empty outside a puzzle's open round.
    QString puzzleLine() const;
    bool puzzleMissed() const { return puzzle_ && !puzzle_->onTrack(); }
    std::optional<int> puzzleIndex() const;
    const ComputerPlayer* computer() const { return computer_.get(); }
    const HintFinder* hints() const { return hints_.get(); }

signals:
    void changed(tessarind::ui::GameSession::Change change, int cell);

private:
    // The one road of a move, a person's or the computer's.
    void apply(int cell, bool byComputer);
    // After every change: tells the window, then hands the turn to the
    // computer or prepares the person's hint.
    void report(Change change, int cell);
    void startPuzzle();
    // The judge's answer for the position it was asked about: the moves that
    // keep the forced win.
    void judged(const std::vector<int>& keeping);
    void judgeIfWanted();
    void prepareHint();
    const std::string& moverMark() const;
    void clearHint();

    Match match_;
    std::unique_ptr<ComputerPlayer> computer_;
    std::unique_ptr<HintFinder> hints_;
    std::unique_ptr<HintFinder> judge_;
    std::optional<PuzzleRun> puzzle_;
    bool begun_ = false;
    std::optional<Hint> readyHint_;  // found for the person's turn, not shown yet
    std::optional<Hint> shownHint_;
    bool hintWanted_ = false;  // asked for before it was found
    TakenBack takenBack_;
};

} // namespace tessarind::ui
