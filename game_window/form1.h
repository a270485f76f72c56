// The game window: the board, its 32 cells, the turn and player lines, the
// result line, "PLAY AGAIN" and "QUIT". It owns the match and shows the
// match's output slots on its controls; the rules live in the match.
#pragma once

#include "computer_player.h"
#include "design_units.h"
#include "levels.h"
#include "match.h"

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

    // The modal name prompt of the running program.
    static QString askName(const QString& title, const QString& message);

    // With a computer level, player 2 is the computer, named "Computer".
    explicit Form1(NamePrompt prompt = askName,
                   Match::RandomSource random = Match::clockSeededSource(),
                   std::optional<engine::Level> computer = std::nullopt);

    // Shows the window, loading it first on first use: the load asks both
    // names and starts the first round before the window comes up.
    void showGame();

    // Draws the board figure and creates the 32 cells. Called once, after
    // showGame().
    void setUp();

    const Match& match() const { return match_; }

    static QString cellName(int k);
    static inline const QString kComputerName = QStringLiteral("Computer");

    // The computer player, or nullptr when two people play.
    const ComputerPlayer* computer() const { return computer_.get(); }

signals:
    // "QUIT", or the frame's close box: the program is to end.
    void quitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrow keys on a cell move the focus between free cells.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void cmdPlay_Click(std::int16_t Index);
    // The one road of a move, a click's or the computer's. Refuses a cell
    // that is not free, or a round that is over.
    void playMove(int Index);
    bool computersTurn() const;
    // Hands the turn to the computer when it is its move.
    void passToComputer();
    // Shows the match, places the focus and hands the turn on: after the
    // cells are made, after every move and after "PLAY AGAIN".
    void showRound(bool keepFocusedCell);
    // "PLAY AGAIN" when the round is over, else the focused cell if it is
    // still free and to be kept, else the first free cell.
    void placeFocus(bool keepFocusedCell);
    void cmdReset_Click();
    void cmdQuit_Click();
    // The one place where the match's output slots reach the controls. Only
    // what changed since the last call is applied.
    void showMatch();
    // What a screen reader hears where the focus is: every free cell
    // describes whose turn it is, "PLAY AGAIN" the result.
    void describeForScreenReaders();

    NamePrompt prompt_;
    Match match_;
    std::unique_ptr<ComputerPlayer> computer_;
    DesignUnits units_;
    OutputSlots shown_;  // what the controls show now
    bool loaded_ = false;
    bool figureDrawn_ = false;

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
