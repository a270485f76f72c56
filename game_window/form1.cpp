#include "form1.h"

#include "game_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessarind::ui {

Form1::Form1(NamePrompt prompt, Match::RandomSource random, std::optional<engine::Level> computer,
             std::optional<int> puzzleWinIn, bool coach)
    : prompt_(std::move(prompt)),
      session_(new GameSession(std::move(random), computer, puzzleWinIn, coach, this)),
      units_(logicalDpiX()),
      coach_(*session_, lblWinner, cmdPlay, lbl),
      cells_(new CellFocus(*session_, coach_, cmdPlay, lbl, announcer_, this))
{
    connect(session_, &GameSession::changed, this, &Form1::showChange);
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
    if (session_->coaching()) {
        // The coach's keys, told under the result line until one is used.
        keysLine_ = new QLabel(coachKeysText(), this);
        keysLine_->setObjectName(QStringLiteral("coachKeysLine"));
        keysLine_->setTextFormat(Qt::PlainText);
        keysLine_->setWordWrap(true);
        keysLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        keysLine_->setGeometry(box(360, 7860, 5040, 600));
        keysLine_->setFont(designFont(kSansSerif, 8));
        paintCyan(keysLine_);
        fitFixedText(keysLine_);
        coachKeys_ = new CoachKeys(this, session_, announcer_, [this] { coach_.showResultLine(); },
                                   [this] { keysLine_->hide(); });
        // Where the keys' line was: the analysis' key, while it is on.
        auto* valueKey = new ValueKey(this);
        valueKey->setGeometry(box(360, 7980, 3600, 360));
        valueKey->hide();
        coach_.setValueKey(valueKey);
        // Below the result line, which makes room for it in a review.
        chart_ = new RoundChart(this);
        // Under the result line, as far right as the board leaves room.
        chart_->setGeometry(box(360, 7440, 5040, 900));
        connect(chart_, &RoundChart::stepClicked, session_->coach(), &Coach::stepReview);
    }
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
            label->installEventFilter(cells_);
            label->hide();
            const double left = std::cos(theta) * R + (centerX - 0.07);
            const double top = 2.72 - std::sin(theta) * R;
            const QPoint corner(units_.roundedPixels(left), units_.roundedPixels(top));
            label->move(corner);
            button->move(corner);
            button->show();
            const auto Index = static_cast<std::int16_t>(k);
            connect(button, &QPushButton::clicked, this, [this, Index] { cmdPlay_Click(Index); });
            button->installEventFilter(cells_);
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
    case Change::PasteRefused:
    case Change::NothingToTry:
    case Change::NoLine:
        // Shown and told alike.
        coach_.showResultLine();
        announcer_->announce(resultLine(*session_));
        return;
    case Change::HintShown:
        showHint();
        coach_.showResultLine();
        cells_->focusWith(cmdPlay[hinted_], resultLine(*session_));
        return;
    case Change::Judged:
        showMatch();
        // Told at once, whatever has the focus; a winning move held for its
        // judgement ended the round before "Solved" could be told with it.
        if (session_->puzzleMissed())
            announcer_->announce(puzzleLine(*session_));
        else if (session_->puzzleSolved())
            cells_->focusWith(cmdReset, resultNews(*session_));
        return;
    case Change::AnalysisValue:
    case Change::AnalysisSummary:
    case Change::AnalysisDone:
    case Change::AnalysisOff:
    case Change::ReviewShown:
    case Change::ReviewClosed:
    case Change::ReviewLeft:
    case Change::LineShown:
    case Change::LineHidden:
        showCoaching(change, cell);
        return;
    default:
        break;
    }
    coach_.positionChanged();
    if (coachKeys_)
        coachKeys_->setTryKeys(session_->trying());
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
        coach_.showValue(cell);
        coach_.showResultLine();
        return;
    case Change::AnalysisSummary:
        coach_.showResultLine();
        announcer_->announce(analysisSummary(*session_));
        return;
    case Change::AnalysisDone:
        // Told with the next free cell the focus comes to, rather than
        // over the move's own news.
        coach_.allValuesIn();
        return;
    case Change::AnalysisOff:
        showAnalysis();
        coach_.showResultLine();
        announcer_->announce(analysisOffText());
        return;
    case Change::ReviewShown:
        showReview(cell);
        return;
    case Change::ReviewClosed:
    case Change::ReviewLeft:
        showReviewClosed(change == Change::ReviewClosed);
        return;
    case Change::LineShown:
    case Change::LineHidden:
        // The line is told once, as it is shown.
        coach_.showLine();
        coach_.showResultLine();
        coachKeys_->setLineKey(session_->lineShown() && !session_->reviewing() && !session_->trying());
        if (change == Change::LineShown)
            announcer_->announce(lineText(*session_->coach()->line().shown(), session_->match(), true));
        return;
    default:
        return;
    }
}

void Form1::showAnalysis()
{
    if (cellsExist())
        coach_.showValues();
}

void Form1::showReview(int cell)
{
    coachKeys_->setReviewKeys(true);
    lblWinner->setGeometry(units_.twipsRect(360, 5160, 2295, 2220));
    QStringList lines;
    const ReviewRun& review = session_->coach()->review();
    for (int step = 0; step <= review.length(); ++step)
        lines << reviewStepLine(review, step);
    chart_->showCurve(review.curve(), lines, review.shown());
    showMatch();
    showHint();
    showAnalysis();
    coach_.markReviewed(cell);
    // The move's cell names it, unless the focus is there already and only
    // the line is told.
    QWidget* target = cell ? lbl[cell] : cells_->face(1);
    cells_->focusWith(target, target->hasFocus() ? resultLine(*session_) : reviewShownLine(review, false));
    hideWhatWent();
}

void Form1::showReviewClosed(bool byKey)
{
    coachKeys_->setReviewKeys(false);
    coach_.markReviewed(0);
    chart_->hide();
    lblWinner->setGeometry(units_.twipsRect(360, 5160, 2295, 2655));
    showMatch();
    showAnalysis();
    // Where the round stands: its last move, or "PLAY AGAIN" after it. A
    // move or new round that closed the review places the focus itself.
    if (byKey) {
        const auto& moves = match().moves();
        const QString news = reviewClosedLead();
        if (!session_->roundOpen())
            cells_->focusWith(cmdReset, news + resultNews(*session_));
        else
            cells_->focusWith(moves.empty() ? cells_->face(1) : cells_->face(moves.back()), news + turnNews(*session_));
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
    // With the coach, its keys too, as the result line shows them.
    return QStringLiteral(". ") + boardExplanation()
        + (session_->coaching() ? QStringLiteral(" ") + coachKeysText() + QStringLiteral(".") : QString());
}

bool Form1::focusOnBoard() const { return cells_->cellOf(focusWidget()) != 0; }

void Form1::placeFocus(Change change, int cell)
{
    if (!cellsExist())
        return;
    switch (change) {
    case Change::RoundStart:
        // A new round: the first cell, telling who has which mark and whose
        // turn it is, and the first time how the cells are named.
        cells_->focusWith(cells_->face(1), roundStartNews(*session_) + (session_->computersTurn() ? QString() : explanationOnce()));
        return;
    case Change::TakenBack:
        cells_->focusWith(cmdPlay[cell], takenBackNews(*session_));
        return;
    case Change::MovesPasted:
        // On the last move pasted, with where the round stands.
        cells_->focusWith(lbl[cell], noteText(session_->note()) + QStringLiteral(". ")
                                 + (session_->roundOpen() ? turnNews(*session_) : resultNews(*session_)));
        return;
    case Change::PersonsMove:
        // Against the computer its move tells the turn. The screen reader
        // finishes the person's move before it starts the reply's.
        toldWithMove_ = session_->againstComputer() ? puzzleLine(*session_) : QString();
        if (session_->roundOpen())
            cells_->focusWith(lbl[cell], session_->againstComputer() ? toldWithMove_ : turnNews(*session_));
        else
            cells_->focusWith(cmdReset, lbl[cell]->accessibleName() + QStringLiteral(". ") + resultNews(*session_));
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
    const QString lead = computersMoveLead();
    // The puzzle's or try's line, told with the person's move, is not
    // told again.
    const QString told = std::exchange(toldWithMove_, {});
    const QString move = playedCellName(cell, lbl[cell]->text()) + QStringLiteral(". ");
    const QString news =
        session_->roundOpen() ? computersMoveNews(*session_, told) + explanationOnce() : resultNews(*session_);
    // The computer's move leaves the focus where the person put it, off the
    // board, and never cancels a press that is under way; then the
    // announcer tells it.
    const auto buttons = findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    const bool pressing = std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
    if (!focusOnBoard() || pressing)
        announcer_->announce(lead + move + news);
    else if (!session_->roundOpen())
        cells_->focusWith(cmdReset, lead + move + news);
    else
        cells_->focusWith(lbl[cell], news, lead);
}

void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    if (coachKeys_)
        coachKeys_->popUp(event->globalPos());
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
    coach_.showResultLine();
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
