// The game window: the board, its 32 cells, the turn and player lines, the
// result line, "PLAY AGAIN" and "QUIT". It owns the match and shows the
// match's output slots on its controls; the rules live in the match.
#pragma once

#include "accessibility.h"
#include "cell_widgets.h"
#include "computer_player.h"
#include "hint_finder.h"
#include "controls.h"
#include "design_units.h"
#include "fonts.h"
#include "game_icon.h"
#include "palette.h"
#include "text_fit.h"
#include "levels.h"
#include "match.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tessarind::ui {

class Form1 : public QWidget {
    Q_OBJECT

public:
    // Asks one player's name; gives the empty text when cancelled or closed.
    using NamePrompt = std::function<QString(const QString& title, const QString& message)>;

    // The modal name prompt of the running program.
    static QString askName(const QString& title, const QString& message);

    // With a computer level, player 2 is the computer, named "Computer".
    // With a puzzle length (2..5), every round is a puzzle against the
    // perfect computer: a forced win in that many of the person's moves.
    explicit Form1(NamePrompt prompt = askName,
                   Match::RandomSource random = Match::clockSeededSource(),
                   std::optional<engine::Level> computer = std::nullopt,
                   std::optional<int> puzzleWinIn = std::nullopt);

    // Shows the window, loading it first on first use: the load asks both
    // names and starts the first round before the window comes up.
    void showGame();

    // Draws the board figure and creates the 32 cells. Called once, after
    // showGame().
    void setUp();

    const Match& match() const { return match_; }

    static inline const QString kComputerName = QStringLiteral("Computer");

    // The computer player, or nullptr when two people play.
    const ComputerPlayer* computer() const { return computer_.get(); }

    // Against the computer only: a best move for the person, shown on its
    // cell and in the result line (H, or "Hint" in the context menu), and
    // the person's last move taken back with the computer's reply (Ctrl+Z,
    // or "Take Back"). Without the computer neither exists.
    void requestHint();
    void takeBack();
    const HintFinder* hints() const { return hints_.get(); }
    // In puzzle mode, the puzzle on the board: an index into
    // engine::puzzles(length).
    std::optional<int> puzzleIndex() const;

signals:
    // "QUIT", or the frame's close box: the program is to end.
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrow keys on a cell move the focus to the next cell that way,
    // played or free; a cell tells the turn where the focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Form_Load();
    void cmdPlay_Click(std::int16_t Index);
    // The one road of a move, a click's or the computer's. Refuses a cell
    // that is not free, or a round that is over.
    void playMove(int Index, bool byComputer);
    bool computersTurn() const;
    // Hands the turn to the computer when it is its move.
    void passToComputer();
    // What led to showing the match, which decides where the focus goes.
    enum class After { RoundStart, PersonsMove, ComputersMove, TakenBack };
    // Shows the match, places the focus and hands the turn on: after the
    // cells are made, after every move and after "PLAY AGAIN". What appears
    // is shown before the focus moves and what goes is hidden after, so the
    // focus never runs through controls on its way.
    void showRound(After after, int played);
    // A new round: the first cell. A move: the cell just played, or "PLAY
    // AGAIN" when it ended the round; after the computer's move only if the
    // focus was on the board and no press is under way.
    void placeFocus(After after, int played);
    // Gives `target` the focus with `news` already in place, so the focus
    // change that a screen reader speaks carries it: in a button's
    // description, or in a played cell's name after `lead` and its own name.
    // A change on the control that has the focus already is not spoken, so
    // then the announcer speaks `lead` and `news`.
    void focusWith(QWidget* target, const QString& news, const QString& lead = {});
    // A played cell's name with nothing after it: what it says when the
    // focus comes back to it.
    void plainName(int k);
    // How the cells are named, the first time a round passes the turn to the
    // person; else empty.
    QString explanationOnce();
    // What the last take-back removed, for the news of the cell it frees.
    QString takenBack_;
    // The face of cell k that can hold the focus: its button while it is
    // free, else its mark label.
    QWidget* cellFace(int k) const;
    // The cell whose button or label `object` is, else 0.
    int cellOf(const QObject* object) const;
    bool focusOnBoard() const;
    void cmdReset_Click();
    void cmdQuit_Click();
    // The two places where the match's output slots reach the controls:
    // texts and what appears, then what goes. Only what changed since the
    // last call is applied.
    void showMatch();
    void hideWhatWent();

    NamePrompt prompt_;
    Match match_;
    std::unique_ptr<ComputerPlayer> computer_;
    std::unique_ptr<HintFinder> hints_;
    QAction* hintAction_ = nullptr;
    QAction* takeBackAction_ = nullptr;
    // Made once: a menu made afresh on each opening leaves its entries out
    // of what a screen reader is handed from the second opening on.
    QMenu* menu_ = nullptr;
    Announcer* announcer_ = nullptr;
    int hinted_ = 0;  // the hinted cell until the next move, else 0
    // At the person's turn the hint is looked for at once, so that H shows
    // it without waiting for its proof.
    void prepareHint();
    void showHint(const Hint& hint);
    void clearHint();
    std::optional<Hint> readyHint_;
    bool hintWanted_ = false;  // H was pressed before the hint was found

    // Puzzle mode. Every round starts from a puzzle not met before in this
    // run; the result line tells how many of the person's moves the forced
    // win still takes, or that it was missed.
    struct PuzzleState {
        int movesLeft = 0;          // the person's, while on track
        std::vector<int> keeping;   // the moves that keep the forced win; empty while unknown
        QString missed;             // "Missed: cell 13 won in 3" once it is
    };
    void startPuzzle();
    void judgePersonsMove(int cell);
    QString resultLine() const;
    // The person won the puzzle in time.
    bool puzzleSolved() const;
    // Whose turn it is with their mark, and in a puzzle its state.
    QString turnNews() const;
    // "Puzzles solved: 1 of 2", in puzzle mode.
    QString puzzleTally() const;
    std::optional<int> puzzleWinIn_;
    std::vector<int> puzzleOrder_;
    int puzzlesTried_ = 0;
    int puzzlesSolved_ = 0;
    PuzzleState puzzle_;
    std::vector<PuzzleState> puzzleBefore_;  // before each of the person's moves
    int pendingJudgement_ = 0;  // a move made before its judge answered
    std::unique_ptr<HintFinder> judge_;
    QLabel* lblPuzzles = nullptr;
    DesignUnits units_;
    OutputSlots shown_;  // what the controls show now
    bool loaded_ = false;
    bool figureDrawn_ = false;
    bool boardExplained_ = false;  // said with the first focus on the board

    double PI = 0;
    double centerX = 0;
    double centerY = 0;
    double boardRadius = 0;
    std::array<double, kRings + 1> ringRadius{};

    QPushButton* cmdQuit = nullptr;
    QLabel* lblTurn = nullptr;
    std::array<QLabel*, 2> lblPlayers{};
    QLabel* lblWinner = nullptr;
    QPushButton* cmdReset = nullptr;
    // Element 0 of each array is the design-time template of the cells.
    std::array<QPushButton*, kCells + 1> cmdPlay{};
    std::array<QLabel*, kCells + 1> lbl{};
};

} // namespace tessarind::ui
