#include "form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "puzzles.h"

namespace tessarind::ui {
namespace {

QString toQString(const std::string& text) { return QString::fromStdString(text); }

void setTextColour(QWidget* widget, const std::optional<Rgb>& colour)
{
    // Unset is the design-time colour, black on the cyan: a slot is unset
    // again when a move that set it is taken back.
    const QColor wanted = colour ? QColor(colour->red, colour->green, colour->blue) : QColor(Qt::black);
    if (widget->palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, wanted);
    widget->setPalette(palette);
}

void setText(QLabel* label, const std::string& text)
{
    const QString wanted = toQString(text);
    if (label->text() != wanted)
        label->setText(wanted);
}

} // namespace

QString Form1::askName(const QString& title, const QString& message)
{
    // No parent: the game window is not on screen yet while the names are asked.
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("namePrompt"));
    dialog.setWindowRole(QStringLiteral("tessarind-prompt"));
    dialog.setWindowIcon(gameIcon());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(message);
    dialog.setTextValue(QString());
    // A name is kept as typed, however long; the field's own limit would cut it.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMaxLength(std::numeric_limits<int>::max());
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

Form1::Form1(NamePrompt prompt, Match::RandomSource random, std::optional<engine::Level> computer,
             std::optional<int> puzzleWinIn)
    : prompt_(std::move(prompt)), match_(std::move(random)), units_(logicalDpiX())
{
    puzzleWinIn_ = puzzleWinIn;
    if (puzzleWinIn_) {
        // The longest defence: the perfect level.
        computer = engine::Level::Perfect;
        judge_ = std::make_unique<HintFinder>();
        connect(judge_.get(), &HintFinder::found, this, [this](const Hint& judged) {
            puzzle_.keeping = judged.value.best;
            if (pendingJudgement_) {
                const int cell = std::exchange(pendingJudgement_, 0);
                judgePersonsMove(cell);
                showMatch();
                // Told at once, whatever has the focus.
                if (!puzzle_.missed.isEmpty())
                    announcer_->announce(puzzle_.missed);
                if (!computersTurn() && match_.state() == RoundState::Open && puzzle_.missed.isEmpty())
                    judge_->find(match_.board(), match_.player1Mark(), true);
            }
        });
        const auto count = static_cast<int>(engine::puzzles(*puzzleWinIn_).size());
        for (int i = 0; i < count; ++i)
            puzzleOrder_.push_back(i);
        std::shuffle(puzzleOrder_.begin(), puzzleOrder_.end(), std::mt19937(std::random_device{}()));
    }
    if (computer) {
        computer_ = std::make_unique<ComputerPlayer>(*computer, std::random_device{}());
        connect(computer_.get(), &ComputerPlayer::movePlayed, this, [this](int cell) { playMove(cell, true); });
        hints_ = std::make_unique<HintFinder>();
        connect(hints_.get(), &HintFinder::found, this, [this](const Hint& hint) {
            readyHint_ = hint;
            if (std::exchange(hintWanted_, false))
                showHint(hint);
        });
        hintAction_ = new QAction(QStringLiteral("Hint"), this);
        hintAction_->setShortcut(Qt::Key_H);
        connect(hintAction_, &QAction::triggered, this, &Form1::requestHint);
        takeBackAction_ = new QAction(QStringLiteral("Take Back"), this);
        takeBackAction_->setShortcut(QKeySequence::Undo);
        connect(takeBackAction_, &QAction::triggered, this, &Form1::takeBack);
        addActions({hintAction_, takeBackAction_});
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("gameMenu"));
        menu_->setTitle(QStringLiteral("Game menu"));
        menu_->setAccessibleName(menu_->title());
        menu_->addAction(hintAction_);
        menu_->addAction(takeBackAction_);
    }
    // The desktop's quit key, as "QUIT".
    connect(addQuitKey(this), &QAction::triggered, this, &Form1::cmdQuit_Click);
    registerFontFaces();
    installAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessarind"));
    setWindowRole(QStringLiteral("tessarind-game"));
    resize(units_.drawingArea());
    paintCyan(this);
    setFont(designFont(kCalligraph, 8.25));

    // Created in the design's tab order; only the buttons take the focus.
    const auto box = [this](int l, int t, int w, int h) { return units_.twipsRect(l, t, w, h); };
    lbl[0] = makeLabel(this, QStringLiteral("lbl_0"), {}, box(120, 120, 255, 375),
                       designFont(kSansSerif, 12, true));
    cmdQuit = makeButton(this, QStringLiteral("cmdQuit"), QStringLiteral("QUIT"),
                         box(600, 360, 975, 375), font(), new FocusButton(this));
    lblTurn = makeLabel(this, QStringLiteral("lblTurn"), {}, box(480, 1680, 2655, 375),
                        designFont(kCalligraph, 15.75));
    setTextColour(lblTurn, Rgb{0, 0, 0});
    lblPlayers[0] = makeLabel(this, QStringLiteral("lblPlayers_0"), {},
                              box(480, 3000, 2055, 615), designFont(kCalligraph, 12));
    // Created after line 0, so it lies in front where the two overlap.
    lblPlayers[1] = makeLabel(this, QStringLiteral("lblPlayers_1"), {},
                              box(480, 3720, 2055, 615), designFont(kCalligraph, 12));
    cmdPlay[0] = makeButton(this, QStringLiteral("cmdPlay_0"), {}, box(120, 720, 255, 255),
                            designFont(kSansSerif, 9.75, true));
    cmdPlay[0]->hide();
    lblWinner = makeLabel(this, QStringLiteral("lblWinner"), {}, box(360, 5160, 2295, 2655),
                          designFont(kCalligraph, 20.25));
    if (puzzleWinIn_)
        lblPuzzles = makeLabel(this, QStringLiteral("lblPuzzles"), {}, box(480, 4440, 2655, 375),
                               designFont(kCalligraph, 12));
    cmdReset = makeButton(this, QStringLiteral("cmdReset"), QStringLiteral("PLAY AGAIN"),
                          box(1680, 360, 2055, 975), designFont(kCalligraph, 18), new FocusButton(this));
    cmdReset->hide();
    for (QPushButton* button : {cmdQuit, cmdReset})
        fitFixedText(button);
    announcer_ = new Announcer(this);
    setWindowIcon(gameIcon());

    connect(cmdQuit, &QPushButton::clicked, this, &Form1::cmdQuit_Click);
    connect(cmdReset, &QPushButton::clicked, this, &Form1::cmdReset_Click);
}

void Form1::Form_Load()
{
    PI = 3.14159;
    // Match set-up empties the board, resets the move count and starts the
    // first round; the random source was seeded when the window was made.
    centerX = 5.0;
    centerY = 2.8;
    boardRadius = 2.65;
    const QString title = QStringLiteral("Tessarind");
    const QString player1 = prompt_(title, QStringLiteral("Player 1, what is your name?"));
    const QString player2 = computer_ ? kComputerName
                                      : prompt_(title, QStringLiteral("Player 2, what is your name?"));
    match_.setUpMatch(player1.toStdString(), player2.toStdString());
    showMatch();
}

void Form1::showGame()
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    show();
    cmdQuit->setFocus();
}

void Form1::setUp()
{
    // The cells start as an empty cell's slots say, which shown_ holds already.
    ringRadius = {0, 2.3, 1.55, 0.85, 0.33};
    figureDrawn_ = true;
    update();

    QWidget* previous = cmdReset;
    double theta = PI * 67.5 / 180;
    int k = 1;
    for (int ring = 1; ring <= kRings; ++ring) {
        for (int spoke = 1; spoke <= kSpokes; ++spoke) {
            const double R = ringRadius[ring];
            auto* button = makeButton(this, QStringLiteral("cmdPlay_%1").arg(k), cmdPlay[0]->text(),
                                      cmdPlay[0]->geometry(), cmdPlay[0]->font(), new FocusButton(this));
            button->setAccessibleName(cellName(k));
            auto* label = makeLabel(this, QStringLiteral("lbl_%1").arg(k), lbl[0]->text(),
                                    lbl[0]->geometry(), lbl[0]->font(), new MarkLabel(this));
            label->setAccessibleName(cellName(k));
            label->installEventFilter(this);
            label->hide();
            const double left = std::cos(theta) * R + (centerX - 0.07);
            const double top = 2.72 - std::sin(theta) * R;
            const QPoint corner(units_.roundedPixels(left), units_.roundedPixels(top));
            label->move(corner);
            button->move(corner);
            button->show();
            const auto Index = static_cast<std::int16_t>(k);
            connect(button, &QPushButton::clicked, this, [this, Index] { cmdPlay_Click(Index); });
            button->installEventFilter(this);
            setTabOrder(previous, button);
            previous = button;
            cmdPlay[k] = button;
            lbl[k] = label;
            theta -= PI * (360.0 / 8) / 180;
            ++k;
        }
    }
    if (puzzleWinIn_)
        startPuzzle();
    showRound(After::RoundStart, 0);
}

std::optional<int> Form1::puzzleIndex() const
{
    if (!puzzleWinIn_ || puzzlesTried_ == 0)
        return std::nullopt;
    return puzzleOrder_[(puzzlesTried_ - 1) % puzzleOrder_.size()];
}

void Form1::startPuzzle()
{
    if (puzzleSolved())
        ++puzzlesSolved_;
    // Not repeated in a run, unless a run outlasts them all.
    const engine::Puzzle& puzzle = engine::puzzles(*puzzleWinIn_)[puzzleOrder_[puzzlesTried_ % puzzleOrder_.size()]];
    ++puzzlesTried_;
    // The person is to move, with whichever mark that is.
    const bool xToMove = puzzle.position().xToMove();
    match_.startPosition(xToMove ? 1 : 2, puzzle.moves());
    if (judge_)
        judge_->cancel();
    pendingJudgement_ = 0;
    puzzle_ = {puzzle.winIn, {puzzle.firstMove}, {}};
    puzzleBefore_.clear();
}

void Form1::judgePersonsMove(int cell)
{
    if (!puzzle_.missed.isEmpty())
        return;
    if (puzzle_.keeping.empty()) {
        pendingJudgement_ = cell;  // judged when the answer comes
        return;
    }
    if (std::find(puzzle_.keeping.begin(), puzzle_.keeping.end(), cell) != puzzle_.keeping.end())
        --puzzle_.movesLeft;
    else
        puzzle_.missed = QStringLiteral("Missed: cell %1 won in %2").arg(puzzle_.keeping.front()).arg(puzzle_.movesLeft);
    puzzle_.keeping.clear();
}

bool Form1::puzzleSolved() const
{
    return puzzleWinIn_ && match_.winnerNumber() == 1 && puzzle_.missed.isEmpty() && !pendingJudgement_;
}

QString Form1::resultLine() const
{
    const QString result = toQString(match_.output().lblWinner.text);
    if (puzzleWinIn_ && match_.state() == RoundState::Open)
        return puzzle_.missed.isEmpty() ? QStringLiteral("Win in %1").arg(puzzle_.movesLeft) : puzzle_.missed;
    return puzzleSolved() ? QStringLiteral("Solved: ") + result : result;
}

QString Form1::puzzleTally() const
{
    return QStringLiteral("Puzzles solved: %1 of %2").arg(puzzlesSolved_ + (puzzleSolved() ? 1 : 0)).arg(puzzlesTried_);
}

QString Form1::turnNews() const
{
    // A puzzle's state goes with the turn: "Win in 2", or what was missed.
    return puzzleWinIn_ && match_.state() == RoundState::Open
        ? accessibleTurn(match_) + QStringLiteral(". ") + resultLine()
        : accessibleTurn(match_);
}

void Form1::cmdPlay_Click(std::int16_t Index)
{
    // On the computer's turn no click or key on a cell counts.
    if (computersTurn())
        return;
    playMove(Index, false);
}

void Form1::playMove(int Index, bool byComputer)
{
    if (Index < 1 || Index > kCells || !cmdPlay[Index] || !match_.board()[Index].empty()
        || match_.state() != RoundState::Open)
        return;
    clearHint();
    if (puzzleWinIn_ && !byComputer) {
        puzzleBefore_.push_back(puzzle_);
        judgePersonsMove(Index);
    }
    match_.cmdPlay_Click(static_cast<std::int16_t>(Index));
    if (puzzleWinIn_ && byComputer && match_.state() == RoundState::Open && puzzle_.missed.isEmpty()
        && !pendingJudgement_)
        judge_->find(match_.board(), match_.player1Mark(), true);
    showRound(byComputer ? After::ComputersMove : After::PersonsMove, Index);
}

void Form1::showRound(After after, int played)
{
    showMatch();
    placeFocus(after, played);
    hideWhatWent();
    passToComputer();
    prepareHint();
}

bool Form1::computersTurn() const
{
    return computer_ && match_.currentPlayerNumber() == 2 && match_.state() == RoundState::Open;
}

void Form1::passToComputer()
{
    if (computersTurn() && cmdPlay[1])
        computer_->startTurn(match_.board(), match_.player2Mark());
}

QWidget* Form1::cellFace(int k) const
{
    return match_.board()[k].empty() ? static_cast<QWidget*>(cmdPlay[k]) : lbl[k];
}

int Form1::cellOf(const QObject* object) const
{
    for (int k = 1; k <= kCells; ++k)
        if (object == cmdPlay[k] || object == lbl[k])
            return k;
    return 0;
}

bool Form1::focusOnBoard() const { return cellOf(focusWidget()) != 0; }

void Form1::focusWith(QWidget* target, const QString& news, const QString& lead)
{
    if (target->hasFocus())
        announcer_->announce(lead + news);
    if (const int k = cellOf(target); k && target == lbl[k]) {
        const QString name = lead + playedCellName(k, lbl[k]->text());
        const QString wanted = news.isEmpty() ? name : name + QStringLiteral(". ") + news;
        if (target->accessibleName() != wanted)
            target->setAccessibleName(wanted);
    } else if (target->accessibleDescription() != news) {
        target->setAccessibleDescription(news);
    }
    target->setFocus(Qt::OtherFocusReason);
}

void Form1::plainName(int k)
{
    const QString name = playedCellName(k, lbl[k]->text());
    if (lbl[k]->accessibleName() != name)
        lbl[k]->setAccessibleName(name);
}

QString Form1::explanationOnce()
{
    if (std::exchange(boardExplained_, true))
        return {};
    return QStringLiteral(". ") + boardExplanation();
}

void Form1::placeFocus(After after, int played)
{
    if (!cmdPlay[1])
        return;
    const bool over = match_.state() != RoundState::Open;
    const QString turn = turnNews();
    switch (after) {
    case After::RoundStart:
        // A new round: the first cell, telling who has which mark and whose
        // turn it is, and the first time how the cells are named.
        focusWith(cellFace(1), accessibleMarks(match_) + QLatin1Char(' ') + turn
                                   + (computersTurn() ? QString() : explanationOnce()));
        return;
    case After::TakenBack:
        focusWith(cmdPlay[played], takenBack_ + turn);
        return;
    case After::PersonsMove:
        if (over)
            focusWith(cmdReset, lbl[played]->accessibleName() + QStringLiteral(". ")
                          + (puzzleSolved() ? QStringLiteral("Solved: ") : QString()) + accessibleResult(match_)
                          + (puzzleWinIn_ ? QStringLiteral(". ") + puzzleTally() : QString()));
        else
            focusWith(lbl[played], turn);
        return;
    case After::ComputersMove: {
        const QString lead = QStringLiteral("The computer's move: ");
        const QString move = playedCellName(played, lbl[played]->text()) + QStringLiteral(". ");
        // The round's first move tells the marks too: the round's start
        // may not have been heard before it.
        const QString news = over ? accessibleResult(match_) + (puzzleWinIn_ ? QStringLiteral(". ") + puzzleTally() : QString())
            : (match_.moves().size() == 1 ? accessibleMarks(match_) + QLatin1Char(' ') : QString()) + turn
                + explanationOnce();
        // The computer's move leaves the focus where the person put it, off
        // the board, and never cancels a press that is under way; then the
        // announcer tells it.
        const auto buttons = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        const bool pressing = std::any_of(buttons.begin(), buttons.end(),
                                          [](const QAbstractButton* b) { return b->isDown(); });
        if (!focusOnBoard() || pressing)
            announcer_->announce(lead + move + news);
        else if (over)
            focusWith(cmdReset, lead + move + news);
        else
            focusWith(lbl[played], news, lead);
        return;
    }
    }
}

void Form1::cmdReset_Click()
{
    // "PLAY AGAIN" is there only once a round is over.
    if (match_.state() == RoundState::Open)
        return;
    if (computer_)
        computer_->cancel();
    clearHint();
    if (puzzleWinIn_)
        startPuzzle();
    else
        match_.playAgain();
    showRound(After::RoundStart, 0);
}

void Form1::cmdQuit_Click() { emit quitRequested(); }

void Form1::prepareHint()
{
    if (!hints_ || !cmdPlay[1] || computersTurn() || match_.state() != RoundState::Open)
        return;
    readyHint_.reset();
    hints_->find(match_.board(), match_.player1Mark());
}

void Form1::requestHint()
{
    // For the person, on their turn.
    if (!hints_ || !cmdPlay[1] || computersTurn() || match_.state() != RoundState::Open)
        return;
    if (readyHint_) {
        showHint(*readyHint_);
        return;
    }
    hintWanted_ = true;
    if (!hints_->searching())
        hints_->find(match_.board(), match_.player1Mark());
}

void Form1::showHint(const Hint& hint)
{
    if (computersTurn() || match_.state() != RoundState::Open || !match_.board()[hint.cell].empty())
        return;
    if (hinted_)
        static_cast<FocusButton*>(cmdPlay[hinted_])->setHinted(false);
    hinted_ = hint.cell;
    static_cast<FocusButton*>(cmdPlay[hinted_])->setHinted(true);
    const QString text = hintText(hint);
    lblWinner->setText(text);
    focusWith(cmdPlay[hinted_], text);
}

void Form1::clearHint()
{
    if (hints_)
        hints_->cancel();
    readyHint_.reset();
    hintWanted_ = false;
    if (hinted_) {
        static_cast<FocusButton*>(cmdPlay[hinted_])->setHinted(false);
        hinted_ = 0;
    }
}

void Form1::takeBack()
{
    if (!computer_ || !cmdPlay[1])
        return;
    // Who made each move of the round's list: it starts with the side to
    // move after the marks it began with ("X" on an empty board).
    const auto& moves = match_.moves();
    const int xPlayer = match_.player1Mark() == kMarkX ? 1 : 2;
    const int setUpMarks = match_.moveCount() - static_cast<int>(moves.size());
    const int firstMover = setUpMarks % 2 == 0 ? xPlayer : 3 - xPlayer;
    const auto moverOf = [&](std::size_t i) { return i % 2 == 0 ? firstMover : 3 - firstMover; };
    // The moves alternate: the person has one unless the list is empty or
    // holds only the computer's first.
    if (moves.size() < (firstMover == 1 ? 1u : 2u)) {
        announcer_->announce(QStringLiteral("Nothing to take back"));
        return;
    }
    computer_->cancel();
    clearHint();
    QString reply;
    while (moverOf(match_.moves().size() - 1) == 2) {
        const int k = match_.moves().back();
        reply = QStringLiteral(" and the computer's reply, %1 on cell %2").arg(lbl[k]->text()).arg(k);
        match_.takeBack();
    }
    const int cell = match_.moves().back();
    takenBack_ = QStringLiteral("Taken back: your %1 on cell %2%3. ").arg(lbl[cell]->text()).arg(cell).arg(reply);
    match_.takeBack();
    if (puzzleWinIn_) {
        judge_->cancel();
        pendingJudgement_ = 0;
        puzzle_ = puzzleBefore_.back();
        puzzleBefore_.pop_back();
        if (puzzle_.keeping.empty() && puzzle_.missed.isEmpty())
            judge_->find(match_.board(), match_.player1Mark(), true);
    }
    showRound(After::TakenBack, cell);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    if (!hintAction_)
        return;
    hintAction_->setEnabled(!computersTurn() && match_.state() == RoundState::Open && cmdPlay[1]);
    // Once the menu is up, a screen reader is told its name, then the first
    // entry that can be chosen comes under the cursor, and is named too.
    const QList<QAction*> entries = menu_->actions();
    const auto first = std::find_if(entries.begin(), entries.end(), [](QAction* a) { return a->isEnabled(); });
    menu_->setActiveAction(nullptr);
    QTimer::singleShot(0, menu_, [this, entry = first != entries.end() ? *first : nullptr] {
        announcer_->announce(menu_->title());
        menu_->setActiveAction(entry);
    });
    menu_->exec(event->globalPos());
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the game window ends the program, as "QUIT" does.
    event->accept();
    emit quitRequested();
}

void Form1::showMatch()
{
    const OutputSlots& out = match_.output();
    setText(lblTurn, out.lblTurn);
    for (int i = 0; i < 2; ++i) {
        const PlayerLineSlot& line = out.lblPlayers[i];
        setText(lblPlayers[i], line.text);
        setTextColour(lblPlayers[i], line.colour);
        if (line.top)
            lblPlayers[i]->move(lblPlayers[i]->x(), units_.roundedPixels(*line.top));
    }
    const QString result = resultLine();
    if (lblWinner->text() != result)
        lblWinner->setText(result);
    setTextColour(lblWinner, out.lblWinner.colour);
    if (lblPuzzles)
        lblPuzzles->setText(puzzleTally());
    if (out.cmdResetVisible) {
        cmdReset->setVisible(true);
        cmdReset->setEnabled(true);
    }
    if (!cmdPlay[1]) {
        hideWhatWent();
        return;  // the cells exist only from setUp() on
    }
    for (int k = 1; k <= kCells; ++k) {
        const CellSlot& cell = out.cells[k];
        CellSlot& shown = shown_.cells[k];
        if (cell.label.text != shown.label.text) {
            shown.label.text = cell.label.text;
            // Named first: a label with a name of its own tells no change
            // of text to a screen reader.
            const QString mark = toQString(cell.label.text);
            lbl[k]->setAccessibleName(mark.isEmpty() ? cellName(k) : playedCellName(k, mark));
            setText(lbl[k], cell.label.text);
        }
        if (cell.label.colour != shown.label.colour)
            setTextColour(lbl[k], shown.label.colour = cell.label.colour);
        if (cell.labelVisible && !shown.labelVisible)
            lbl[k]->setVisible(shown.labelVisible = true);
        if (cell.buttonVisible && !shown.buttonVisible) {
            if (!cmdPlay[k]->accessibleDescription().isEmpty())
                cmdPlay[k]->setAccessibleDescription({});
            cmdPlay[k]->setVisible(shown.buttonVisible = true);
        }
        // A played cell's button is disabled as well as hidden.
        const bool enabled = cell.buttonEnabled && cell.buttonVisible;
        if (enabled && !shown.buttonEnabled)
            cmdPlay[k]->setEnabled(shown.buttonEnabled = true);
    }
}

void Form1::hideWhatWent()
{
    const OutputSlots& out = match_.output();
    if (!out.cmdResetVisible) {
        // A hidden control takes no press from any input, accessibility included.
        cmdReset->setEnabled(false);
        cmdReset->setVisible(false);
        if (!cmdReset->accessibleDescription().isEmpty())
            cmdReset->setAccessibleDescription({});
    }
    if (!cmdPlay[1])
        return;
    for (int k = 1; k <= kCells; ++k) {
        const CellSlot& cell = out.cells[k];
        CellSlot& shown = shown_.cells[k];
        const bool enabled = cell.buttonEnabled && cell.buttonVisible;
        if (!enabled && shown.buttonEnabled)
            cmdPlay[k]->setEnabled(shown.buttonEnabled = false);
        if (!cell.buttonVisible && shown.buttonVisible)
            cmdPlay[k]->setVisible(shown.buttonVisible = false);
        if (!cell.labelVisible && shown.labelVisible)
            lbl[k]->setVisible(shown.labelVisible = false);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the cells' faces are watched; most of their events are none of these.
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
        return false;
    const int k = cellOf(watched);
    if (!k)
        return false;
    auto* face = static_cast<QWidget*>(watched);
    switch (type) {
    case QEvent::FocusIn: {
        // Reached by Tab or a click, the cell tells the turn. The news that
        // focusWith() put in place stays, also when the focus comes back
        // with the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason;
        if (moved && face->accessibleDescription() != turnNews())
            face->setAccessibleDescription(turnNews());
        return false;
    }
    case QEvent::FocusOut:
        // Only the cell with the focus speaks of the turn, so nothing else
        // needs telling when it passes; a played cell says only its mark
        // and place when it is visited again. A button whose cell was just
        // played is about to go; it is told afresh when it comes back.
        if (face == lbl[k] && !match_.board()[k].empty())
            plainName(k);
        else if (!face->accessibleDescription().isEmpty() && !(face == cmdPlay[k] && !match_.board()[k].empty()))
            face->setAccessibleDescription({});
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    Step step;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Right: step = Step::Clockwise; break;
    case Qt::Key_Left: step = Step::CounterClockwise; break;
    case Qt::Key_Down: step = Step::Inwards; break;
    case Qt::Key_Up: step = Step::Outwards; break;
    default: return false;
    }
    if (const std::int16_t to = adjacentCell(static_cast<std::int16_t>(k), step)) {
        QWidget* next = cellFace(to);
        if (next->isVisible() && next->isEnabled())
            focusWith(next, next == cmdPlay[to] ? turnNews() : QString());
    }
    return true;
}

void Form1::paintEvent(QPaintEvent*)
{
    if (!figureDrawn_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const auto at = [this](double x, double y) {
        return QPointF(units_.pixels(x), units_.pixels(y));
    };
    const QPointF centre = at(centerX, centerY);
    for (double r : {boardRadius, boardRadius - 0.75, boardRadius - 1.5, boardRadius - 2.1})
        painter.drawEllipse(centre, units_.pixels(r), units_.pixels(r));
    const double d = boardRadius * std::cos(PI / 4);
    painter.drawLine(at(centerX - boardRadius, centerY), at(centerX + boardRadius, centerY));
    painter.drawLine(at(centerX, centerY - boardRadius), at(centerX, centerY + boardRadius));
    painter.drawLine(at(centerX - d, centerY - d), at(centerX + d, centerY + d));
    painter.drawLine(at(centerX - d, centerY + d), at(centerX + d, centerY - d));
}

} // namespace tessarind::ui
