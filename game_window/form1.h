// The game window: the board, its 32 cells, the turn and player lines, the
// result line, "PLAY AGAIN" and "QUIT", and what a screen reader is told. It
// owns the game's session, reports clicks and keys to it, and shows the
// match's output slots and the session's news on its controls; the rules
// live in the match, the game's flow in the session.
#pragma once

#include "accessibility.h"
#include "cell_focus.h"
#include "cell_widgets.h"
#include "coach_keys.h"
#include "coach_view.h"
#include "round_chart.h"
#include "controls.h"
#include "game_session.h"
#include "game_text.h"
#include "design_units.h"
#include "fonts.h"
#include "game_icon.h"
#include "palette.h"
#include "text_fit.h"
#include "levels.h"
#include "match.h"
#include "name_prompt.h"

#include <QLabel>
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

    // With a computer level, player 2 is the computer. With a puzzle length
    // (2..5), every round is a puzzle against the perfect computer. With
    // `coach`, two people have hints and take-backs too.
    explicit Form1(NamePrompt prompt = askName,
                   Match::RandomSource random = Match::clockSeededSource(),
                   std::optional<engine::Level> computer = std::nullopt,
                   std::optional<int> puzzleWinIn = std::nullopt, bool coach = false);

    // Shows the window, loading it first on first use: the load asks both
    // names and starts the first round before the window comes up.
    void showGame();

    // Draws the board figure and creates the 32 cells. Called once, after
    // showGame().
    void setUp();

    // The game's flow, which this window shows.
    const GameSession& session() const { return *session_; }
    const Match& match() const { return session_->match(); }
    const ComputerPlayer* computer() const { return session_->computer(); }
    const HintRun* hints() const { return session_->hints(); }
    std::optional<int> puzzleIndex() const { return session_->puzzleIndex(); }

signals:
    // "QUIT", Ctrl+Q, or the frame's close box: the program is to end.
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    using Change = GameSession::Change;

    void Form_Load();
    void cmdPlay_Click(std::int16_t Index);
    void cmdReset_Click();
    void cmdQuit_Click();
    void createCells();
    // Shows what the session says changed: the match on the controls, the
    // hint, then the focus with its news. What appears is shown before the
    // focus moves and what goes is hidden after, so the focus never runs
    // through controls on its way.
    void showChange(Change change, int cell);
    // What the session tells of the analysis and the review.
    void showCoaching(Change change, int cell);
    // The hinted cell's colour, on the cell the session names.
    void showHint();
    // Every free cell's value, as far as found; none in a review.
    void showAnalysis();
    // The review's board, its line and its marked cell, or the round's again.
    void showReview(int cell);
    // `byKey`: by the review's own key, after which the focus goes where
    // the round stands; else the change that follows places it.
    void showReviewClosed(bool byKey);
    // A new round: the first cell. A move: the cell just played, or "PLAY
    // AGAIN" when it ended the round; after the computer's move only if the
    // focus was on the board and no press is under way, else the announcer
    // tells it.
    void placeFocus(Change change, int cell);
    void placeFocusAfterComputer(int cell);
    // How the cells are named, the first time a round passes the turn to the
    // person; else empty.
    QString explanationOnce();
    bool focusOnBoard() const;
    bool cellsExist() const { return cmdPlay[1] != nullptr; }
    // The two places where the match's output slots reach the controls:
    // texts and what appears, then what goes. Only what changed since the
    // last call is applied.
    void showMatch();
    void showCells();
    void hideWhatWent();

    NamePrompt prompt_;
    GameSession* session_ = nullptr;
    CoachKeys* coachKeys_ = nullptr;  // with hints only
    RoundChart* chart_ = nullptr;     // with hints only
    QLabel* keysLine_ = nullptr;      // with hints only, until a coach's key is used
    QString toldWithMove_;  // the puzzle's or try's line, told with the person's move
    Announcer* announcer_ = nullptr;
    int hinted_ = 0;  // the cell shown as hinted, else 0
    QLabel* lblPuzzles = nullptr;
    DesignUnits units_;
    OutputSlots shown_;  // what the controls show now
    bool loaded_ = false;
    bool figureDrawn_ = false;
    bool boardExplained_ = false;  // said with the first turn of the run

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
    // After the controls it shows.
    CoachView coach_;
    CellFocus* cells_;  // watches the cells' faces
};

} // namespace tessarind::ui
