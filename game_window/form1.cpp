#include "form1.h"

#include "game_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessarind::ui {
namespace {

// Sees every key and press on its window's widgets before they do, and hands
// them on unchanged.
class PressWatcher : public QObject {
public:
    PressWatcher(QWidget* window, std::function<void()> pressed)
        : QObject(window), window_(window), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_)
                pressed_();
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> pressed_;
};

} // namespace

Form1::Form1(NamePrompt prompt, Match::RandomSource random, std::optional<engine::Level> computer,
             std::optional<int> puzzleWinIn, bool coach)
    : prompt_(std::move(prompt)),
      session_(new GameSession(std::move(random), computer, puzzleWinIn, coach, this)),
      units_(logicalDpiX())
{
    connect(session_, &GameSession::changed, this, &Form1::showChange);
    if (session_->coaching()) {
        makeActions();
        // A note on the result line stays until the next key or click.
        qApp->installEventFilter(new PressWatcher(this, [this] {
            if (session_->clearNote())
                showResultLine();
        }));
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
    if (session_->puzzles())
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

void Form1::makeActions()
{
    hintAction_ = new QAction(QStringLiteral("Hint"), this);
    hintAction_->setShortcut(Qt::Key_H);
    connect(hintAction_, &QAction::triggered, session_, &GameSession::askHint);
    takeBackAction_ = new QAction(QStringLiteral("Take Back"), this);
    takeBackAction_->setShortcut(QKeySequence::Undo);
    connect(takeBackAction_, &QAction::triggered, session_, &GameSession::takeBack);
    analysisAction_ = new QAction(QStringLiteral("Analysis"), this);
    analysisAction_->setShortcut(Qt::Key_A);
    analysisAction_->setCheckable(true);
    connect(analysisAction_, &QAction::triggered, session_, &GameSession::toggleAnalysis);
    reviewAction_ = new QAction(QStringLiteral("Review Round"), this);
    reviewAction_->setShortcut(Qt::Key_R);
    reviewAction_->setCheckable(true);
    connect(reviewAction_, &QAction::triggered, session_, &GameSession::toggleReview);
    addActions({hintAction_, takeBackAction_, analysisAction_, reviewAction_});
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("gameMenu"));
    menu_->setTitle(QStringLiteral("Game menu"));
    menu_->setAccessibleName(menu_->title());
    menu_->addActions({hintAction_, takeBackAction_, analysisAction_, reviewAction_});
    makeReviewKeys();
}

void Form1::makeReviewKeys()
{
    const auto key = [this](const QKeySequence& sequence, const std::function<void()>& act) {
        auto* action = new QAction(this);
        action->setShortcut(sequence);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, act);
        addAction(action);
        reviewKeys_ << action;
    };
    const auto step = [this](int by) { return [this, by] { session_->stepReviewBy(by); }; };
    key(Qt::Key_Left, step(-1));
    key(Qt::Key_Right, step(1));
    key(Qt::Key_Home, [this] { session_->stepReview(0); });
    key(Qt::Key_End, [this] { session_->stepReview(session_->reviewLength()); });
    key(Qt::Key_Escape, [this] { session_->closeReview(); });
    key(QKeySequence::Copy, [this] {
        QGuiApplication::clipboard()->setText(session_->movesText());
        session_->copiedMoves();
    });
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
    const QString player2 = session_->againstComputer()
        ? QString()
        : prompt_(title, QStringLiteral("Player 2, what is your name?"));
    session_->setUpMatch(player1, player2);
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
    createCells();
    session_->begin();
}

void Form1::createCells()
{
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
}

void Form1::cmdPlay_Click(std::int16_t Index) { session_->play(Index); }

void Form1::cmdReset_Click() { session_->playAgain(); }

void Form1::cmdQuit_Click() { emit quitRequested(); }

void Form1::showChange(Change change, int cell)
{
    switch (change) {
    case Change::NothingToTakeBack:
    case Change::NothingToReview:
    case Change::MovesCopied:
        // Shown and told alike.
        showResultLine();
        announcer_->announce(resultLine(*session_));
        return;
    case Change::HintShown:
        showHint();
        showResultLine();
        focusWith(cmdPlay[hinted_], resultLine(*session_));
        return;
    case Change::Judged:
        showMatch();
        // Told at once, whatever has the focus.
        if (session_->puzzleMissed())
            announcer_->announce(session_->puzzleLine());
        return;
    case Change::AnalysisValue:
    case Change::AnalysisSummary:
    case Change::AnalysisDone:
    case Change::AnalysisOff:
    case Change::ReviewShown:
    case Change::ReviewClosed:
    case Change::ReviewLeft:
        showCoaching(change, cell);
        return;
    default:
        break;
    }
    countsToTell_ = false;
    showMatch();
    showHint();
    showAnalysis();
    placeFocus(change, cell);
    hideWhatWent();
}

void Form1::showCoaching(Change change, int cell)
{
    switch (change) {
    case Change::AnalysisValue:
        showCellValue(cell);
        showResultLine();
        return;
    case Change::AnalysisSummary:
        showResultLine();
        announcer_->announce(analysisSummary(*session_));
        return;
    case Change::AnalysisDone:
        // Told with the next free cell the focus comes to, rather than
        // over the move's own news.
        countsToTell_ = true;
        return;
    case Change::AnalysisOff:
        showAnalysis();
        showResultLine();
        announcer_->announce(analysisOffText());
        return;
    case Change::ReviewShown:
        showReview(cell);
        return;
    case Change::ReviewClosed:
    case Change::ReviewLeft:
        showReviewClosed(change == Change::ReviewClosed);
        return;
    default:
        return;
    }
}

void Form1::showResultLine()
{
    // The coach's lines are longer than the round's result, and are read
    // in black whoever won: the winner's colour is too light on the cyan
    // for lines of small text.
    const QString coach = coachLine(*session_);
    const QString text = coach.isEmpty() ? resultLine(*session_) : coach;
    const double points = coach.isEmpty() ? 20.25 : 12;
    const bool textChanged = lblWinner->text() != text;
    if (textChanged)
        lblWinner->setText(text);
    if (coach.isEmpty()) {
        if (lblWinner->font().pointSizeF() != points)
            lblWinner->setFont(designFont(kCalligraph, points));
        setTextColour(lblWinner, session_->shownMatch().output().lblWinner.colour);
        return;
    }
    if (textChanged || lblWinner->font().pointSizeF() > points) {
        lblWinner->setFont(designFont(kCalligraph, points));
        fitFixedText(lblWinner);
    }
    setTextColour(lblWinner, Rgb{0, 0, 0});
}

void Form1::showAnalysis()
{
    if (!cellsExist())
        return;
    for (int k = 1; k <= kCells; ++k)
        showCellValue(k);
}

std::optional<engine::MoveValue> Form1::shownValue(int k) const
{
    return session_->reviewing() ? std::nullopt : session_->cellValue(k);
}

void Form1::showCellValue(int k)
{
    const auto value = shownValue(k);
    static_cast<FocusButton*>(cmdPlay[k])->setValue(value);
    const QString tip = value ? cellValueText(*value) : QString();
    if (cmdPlay[k]->toolTip() != tip)
        cmdPlay[k]->setToolTip(tip);
}

bool Form1::valuesTold() const
{
    return session_->analysing() && !session_->reviewing() && session_->personsTurn();
}

QString Form1::freeCellNews(int)
{
    // With the values told, the turn is told with each move, not on every
    // cell; the first cell after a move's values are all in tells how many
    // win, draw and lose.
    if (!valuesTold())
        return turnNews(*session_);
    return std::exchange(countsToTell_, false) ? briefCounts(session_->foundValues()) : QString();
}

void Form1::nameFreeCell(int k)
{
    // The value right after the cell's number, so that cells are compared
    // by ear without waiting for the rest.
    QString name = cellName(k);
    if (valuesTold()) {
        const auto value = shownValue(k);
        name = valuedCellName(k, value ? valueWords(*value) : QStringLiteral("value still coming"));
    }
    if (cmdPlay[k]->accessibleName() != name)
        cmdPlay[k]->setAccessibleName(name);
}

void Form1::showReview(int cell)
{
    for (QAction* action : reviewKeys_)
        action->setEnabled(true);
    showMatch();
    showHint();
    showAnalysis();
    if (marked_)
        static_cast<MarkLabel*>(lbl[marked_])->setMarked(false);
    marked_ = cell;
    if (marked_)
        static_cast<MarkLabel*>(lbl[marked_])->setMarked(true);
    // The move's cell names it, unless the focus is there already and only
    // the line is told.
    QWidget* target = cell ? lbl[cell] : cellFace(1);
    focusWith(target, target->hasFocus() ? resultLine(*session_) : session_->reviewNews());
    hideWhatWent();
}

void Form1::showReviewClosed(bool byKey)
{
    for (QAction* action : reviewKeys_)
        action->setEnabled(false);
    if (marked_)
        static_cast<MarkLabel*>(lbl[marked_])->setMarked(false);
    marked_ = 0;
    showMatch();
    showAnalysis();
    // Where the round stands: its last move, or "PLAY AGAIN" after it. A
    // move or new round that closed the review places the focus itself.
    if (byKey) {
        const auto& moves = match().moves();
        const QString news = reviewClosedLead();
        if (!session_->roundOpen())
            focusWith(cmdReset, news + resultNews(*session_));
        else
            focusWith(moves.empty() ? cellFace(1) : cellFace(moves.back()), news + turnNews(*session_));
    }
    hideWhatWent();
}

void Form1::showHint()
{
    if (hinted_ == session_->hintedCell())
        return;
    if (hinted_)
        static_cast<FocusButton*>(cmdPlay[hinted_])->setHinted(false);
    hinted_ = session_->hintedCell();
    if (hinted_)
        static_cast<FocusButton*>(cmdPlay[hinted_])->setHinted(true);
}

QString Form1::explanationOnce()
{
    if (std::exchange(boardExplained_, true))
        return {};
    return QStringLiteral(". ") + boardExplanation();
}

QWidget* Form1::cellFace(int k) const
{
    return session_->shownMatch().board()[k].empty() ? static_cast<QWidget*>(cmdPlay[k]) : lbl[k];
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
    if (const int k = cellOf(target); k && target == cmdPlay[k])
        nameFreeCell(k);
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

void Form1::placeFocus(Change change, int cell)
{
    if (!cellsExist())
        return;
    switch (change) {
    case Change::RoundStart:
        // A new round: the first cell, telling who has which mark and whose
        // turn it is, and the first time how the cells are named.
        focusWith(cellFace(1), roundStartNews(*session_) + (session_->computersTurn() ? QString() : explanationOnce()));
        return;
    case Change::TakenBack:
        focusWith(cmdPlay[cell], takenBackNews(*session_));
        return;
    case Change::PersonsMove:
        // Against the computer its move tells the turn; the person's move
        // is told again with it when the two come close together.
        personsMove_ = {cell, QDeadlineTimer(kMovesTogether)};
        if (session_->roundOpen())
            focusWith(lbl[cell], session_->againstComputer() ? session_->puzzleLine() : turnNews(*session_));
        else
            focusWith(cmdReset, lbl[cell]->accessibleName() + QStringLiteral(". ") + resultNews(*session_));
        return;
    case Change::ComputersMove:
        placeFocusAfterComputer(cell);
        return;
    default:
        return;
    }
}

void Form1::placeFocusAfterComputer(int cell)
{
    QString lead = computersMoveLead();
    if (personsMove_.cell && !personsMove_.until.hasExpired())
        lead = yourMoveNews(personsMove_.cell, lbl[personsMove_.cell]->text()) + lead;
    personsMove_ = {};
    const QString move = playedCellName(cell, lbl[cell]->text()) + QStringLiteral(". ");
    const QString news = session_->roundOpen() ? computersMoveNews(*session_) + explanationOnce() : resultNews(*session_);
    // The computer's move leaves the focus where the person put it, off the
    // board, and never cancels a press that is under way; then the
    // announcer tells it.
    const auto buttons = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    const bool pressing = std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
    if (!focusOnBoard() || pressing)
        announcer_->announce(lead + move + news);
    else if (!session_->roundOpen())
        focusWith(cmdReset, lead + move + news);
    else
        focusWith(lbl[cell], news, lead);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    if (!menu_)
        return;
    hintAction_->setEnabled(session_->canHint());
    takeBackAction_->setEnabled(session_->canTakeBack());
    analysisAction_->setChecked(session_->analysing());
    reviewAction_->setEnabled(session_->canReview() || session_->reviewing());
    reviewAction_->setChecked(session_->reviewing());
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
    // The keys act whatever the menu showed; each action checks for itself.
    hintAction_->setEnabled(true);
    takeBackAction_->setEnabled(true);
    reviewAction_->setEnabled(true);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing the game window ends the program, as "QUIT" does.
    event->accept();
    emit quitRequested();
}

void Form1::showMatch()
{
    const OutputSlots& out = session_->shownMatch().output();
    setText(lblTurn, out.lblTurn);
    for (int i = 0; i < 2; ++i) {
        const PlayerLineSlot& line = out.lblPlayers[i];
        setText(lblPlayers[i], line.text);
        setTextColour(lblPlayers[i], line.colour);
        if (line.top)
            lblPlayers[i]->move(lblPlayers[i]->x(), units_.roundedPixels(*line.top));
    }
    showResultLine();
    if (lblPuzzles)
        lblPuzzles->setText(puzzleTally(*session_));
    if (out.cmdResetVisible) {
        cmdReset->setVisible(true);
        cmdReset->setEnabled(true);
    }
    if (!cellsExist()) {
        hideWhatWent();
        return;  // the cells exist only from setUp() on
    }
    showCells();
}

void Form1::showCells()
{
    const OutputSlots& out = session_->shownMatch().output();
    for (int k = 1; k <= kCells; ++k) {
        const CellSlot& cell = out.cells[k];
        CellSlot& shown = shown_.cells[k];
        if (cell.label.text != shown.label.text) {
            shown.label.text = cell.label.text;
            // Named first: a label with a name of its own tells no change
            // of text to a screen reader.
            const QString mark = QString::fromStdString(cell.label.text);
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
    const OutputSlots& out = session_->shownMatch().output();
    if (!out.cmdResetVisible) {
        // A hidden control takes no press from any input, accessibility included.
        cmdReset->setEnabled(false);
        cmdReset->setVisible(false);
        if (!cmdReset->accessibleDescription().isEmpty())
            cmdReset->setAccessibleDescription({});
    }
    if (!cellsExist())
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
    const bool played = !session_->shownMatch().board()[k].empty();
    if (type == QEvent::FocusIn) {
        // Reached by Tab or a click, the cell tells the turn. The news that
        // focusWith() put in place stays, also when the focus comes back
        // with the window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason;
        if (moved && face == cmdPlay[k]) {
            nameFreeCell(k);
            if (const QString news = freeCellNews(k); face->accessibleDescription() != news)
                face->setAccessibleDescription(news);
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        // Only the cell with the focus speaks of the turn, so nothing else
        // needs telling when it passes; a played cell says only its mark
        // and place when it is visited again. A button whose cell was just
        // played is about to go; it is told afresh when it comes back.
        if (face == lbl[k] && played) {
            plainName(k);
        } else if (face == cmdPlay[k] && !played) {
            if (!face->accessibleDescription().isEmpty())
                face->setAccessibleDescription({});
            if (face->accessibleName() != cellName(k))
                face->setAccessibleName(cellName(k));
        }
        return false;
    }
    return cellKey(k, static_cast<QKeyEvent*>(event)->key());
}

bool Form1::cellKey(int k, int key)
{
    Step step;
    switch (key) {
    case Qt::Key_Right: step = Step::Clockwise; break;
    case Qt::Key_Left: step = Step::CounterClockwise; break;
    case Qt::Key_Down: step = Step::Inwards; break;
    case Qt::Key_Up: step = Step::Outwards; break;
    default: return false;
    }
    if (const std::int16_t to = adjacentCell(static_cast<std::int16_t>(k), step)) {
        QWidget* next = cellFace(to);
        if (next->isVisible() && next->isEnabled())
            focusWith(next, next == cmdPlay[to] ? freeCellNews(to) : QString());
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
