// The two windows driven through their real widgets, headless.
#include "game_text.h"
#include "form1.h"
#include "form2.h"
#include "positions.h"
#include "session_helpers.h"
#include "exact.h"
#include "puzzles.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QSignalSpy>
#include <QClipboard>
#include <QtTest>

#include <QAccessible>
#include <QElapsedTimer>

#include <cmath>
#include <memory>
#include <optional>

using namespace tessarind;
using namespace tessarind::ui;

namespace {

constexpr double kDpi = 96.0;
using tessarind::testing::kPlayer1Begins;
using tessarind::testing::kPlayer2Begins;

using tessarind::testing::kCellPlaces;
using tessarind::testing::kDrawnRound;
using tessarind::testing::kWinOnLastMove;

QPoint inches(double x, double y) { return {qRound(x * kDpi), qRound(y * kDpi)}; }

// The middle of cell k's button (buttons are 255 twips square).
QPoint cellCentre(int k)
{
    const double half = 255.0 / 1440 / 2;
    return inches(kCellPlaces[k][0] + half, kCellPlaces[k][1] + half);
}

QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

struct Game {
    QStringList asked;
    std::unique_ptr<Form2> start;

    Game(QStringList answers, std::vector<double> coins,
         std::optional<engine::Level> computer = std::nullopt, std::optional<int> puzzle = std::nullopt,
         bool coach = false)
    {
        start = std::make_unique<Form2>([this, answers, coins, computer, puzzle, coach] {
            auto next = std::make_shared<std::size_t>(0);
            auto random = [coins, next] { return coins[std::min((*next)++, coins.size() - 1)]; };
            auto prompt = [this, answers](const QString& title, const QString& message) {
                asked << title + QLatin1Char('|') + message;
                return answers.value(asked.size() - 1);
            };
            return std::make_unique<Form1>(prompt, random, computer, puzzle, coach);
        });
        start->show();
    }

    Form1* form1() const { return start->gameWindow(); }
    template <class T> T* find(const QString& name) const
    {
        return form1()->findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QPushButton* cell(int k) const { return find<QPushButton>(QStringLiteral("cmdPlay_%1").arg(k)); }
    QLabel* mark(int k) const { return find<QLabel>(QStringLiteral("lbl_%1").arg(k)); }

    void begin()
    {
        QTest::mouseClick(start->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        QVERIFY(form1());
        QVERIFY(QTest::qWaitForWindowExposed(form1()));
    }

    // A click where a person would click: at the place in the window, so a
    // hidden or disabled button there takes no click.
    void clickAt(QPoint where) const
    {
        QTest::mouseClick(form1()->windowHandle(), Qt::LeftButton, {}, where);
    }
    void play(const std::vector<int>& cells) const
    {
        for (int k : cells)
            clickAt(cellCentre(k));
    }
};



// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void designTimeControls_data();
    void designTimeControls();
    void cellsStandWhereTheLayoutPutsThem_data();
    void cellsStandWhereTheLayoutPutsThem();
    void figureIsBlackOnCyan();
    void windowComesUpWithTheFirstRoundWritten();
    void roundsPlayedByClicks_data();
    void roundsPlayedByClicks();
    void hiddenAndDisabledCellsTakeNoMove();
    void playAgainStartsAFreshRound();
    void tabOrderAndSpacePress();
    void cellsAreNamedForScreenReaders();
    void labelsShowPlainText();
    void promptsComeInOrderBeforeTheWindow();
    void cancelledPromptsGiveTheDefaultNames();
    void startWindowIsDisabledAndStaysAfterStart();
    void closingTheStartWindowBeforeStartEndsTheProgram();
    void quitAndTheCloseBoxEndTheProgramInEveryState_data();
    void quitAndTheCloseBoxEndTheProgramInEveryState();
    void computerModeAsksOneNameAndAnswersEachMove();
    void computerBeginsWhenTheCoinSaysSo();
    void roundAgainstTheComputerToItsEnd();
    void quitDuringTheComputersSearch();
    void accessibilityPressesCannotCorruptARound();
    void fixedTextsFitTheirBoxes_data();
    void fixedTextsFitTheirBoxes();
    void arrowKeysVisitEveryCell();
    void computersMoveLeavesQuitAndAPressAlone_data();
    void computersMoveLeavesQuitAndAPressAlone();
    void windowsAreWindowsWithNothingHiddenUnnamed();
    void hintIsShownOnItsCellAndTold();
    void takeBackRestoresWhatTheWindowShowed();
    void quitKeyEndsTheProgramFromEitherWindow();
    void twoPlayersHaveNoHintNorTakeBack();
    void coachedTwoPlayersTakeBackOneMoveAtATime();
    void theCoachsKeysAreToldUntilOneIsUsed();
    void theAnalysisShowsEveryFreeCellsValue();
    void theReviewStepsThroughTheRoundByKeys();
    void ctrlVPutsAPastedRoundOnTheBoard();
    void theReviewsChartStepsWhereItIsClicked();
    void tTriesAMistakeAndEscapeGivesTheRoundBack();
    void computerGameHasTheMenu();
    void puzzlesSayWhenTheForcedWinIsMissedAndWhenSolved();
    void boardComesUpExplained();
    void returnPressesTheFocusedButton();
    void screenReaderHearsTheTurnAndTheResult();
    void startWindowReadsInVisualOrder();
    void windowsCarryTheGameIcon();
    void smallIconsShowTheBoard_data();
    void smallIconsShowTheBoard();
    void largeIconsMarksSitInCells();
    void textsStayReadableUnderAnyTheme_data();
    void textsStayReadableUnderAnyTheme();
};

void WindowsTest::designTimeControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    const QString cal = QStringLiteral("Calligraph421 BT"), ms = QStringLiteral("MS Sans Serif");
    QTest::newRow("cmdQuit") << "game" << "cmdQuit" << QRect(600, 360, 975, 375) << "QUIT" << cal << 8.25 << false;
    QTest::newRow("cmdReset") << "game" << "cmdReset" << QRect(1680, 360, 2055, 975) << "PLAY AGAIN" << cal << 18.0 << false;
    QTest::newRow("lblTurn") << "game" << "lblTurn" << QRect(480, 1680, 2655, 375) << "Turn: Ann" << cal << 15.75 << false;
    QTest::newRow("lblWinner") << "game" << "lblWinner" << QRect(360, 5160, 2295, 2655) << "" << cal << 20.25 << false;
    QTest::newRow("cmdPlay_0") << "game" << "cmdPlay_0" << QRect(120, 720, 255, 255) << "" << ms << 9.75 << true;
    QTest::newRow("lbl_0") << "game" << "lbl_0" << QRect(120, 120, 255, 375) << "" << ms << 12.0 << true;
    QTest::newRow("Label2") << "start" << "Label2" << QRect(4560, 360, 4815, 375) << "To win:" << cal << 12.0 << false;
    QTest::newRow("lblRules") << "start" << "lblRules" << QRect(3720, 720, 4815, 375) << "4 in a row within a \"pizza slice\"" << cal << 12.0 << false;
    QTest::newRow("Label1") << "start" << "Label1" << QRect(3720, 1080, 4815, 375) << "4 in a row within a concentric circle" << cal << 12.0 << false;
    QTest::newRow("Label3") << "start" << "Label3" << QRect(3720, 1440, 4815, 615)
                            << "4 in a \"spiral\": starting at the innermost circle, move out and over 1 cell each time "
                            << cal << 12.0 << false;
    QTest::newRow("cmdStart") << "start" << "cmdStart" << QRect(4080, 2640, 3375, 1815) << "Start Game" << cal << 24.0 << false;
    QTest::newRow("lblBugs") << "start" << "lblBugs" << QRect(3000, 5280, 5895, 375) << Form2::bugsText() << cal << 12.0 << false;
}

void WindowsTest::designTimeControls()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);

    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    QWidget* parent = window == "game" ? static_cast<QWidget*>(game.form1()) : game.start.get();
    auto* w = parent->findChild<QWidget*>(name);
    QVERIFY(w);
    const auto px = [](int t) { return qRound(t * kDpi / 1440); };
    QCOMPARE(w->geometry(), QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
    const QString shown = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                   : qobject_cast<QPushButton*>(w)->text();
    QCOMPARE(shown, text);
    QCOMPARE(w->font().family(), face);
    // The design's size, or below it where the text's ink does not fit its
    // box in the face used (fixedTextsFitTheirBoxes checks which size): a
    // few points at most, as "PLAY AGAIN" in the italic face needs.
    QVERIFY(w->font().pointSizeF() <= points);
    QVERIFY2(w->font().pointSizeF() > points - 3, qPrintable(QString::number(w->font().pointSizeF())));
    QCOMPARE(w->font().bold(), bold);
    QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    // Both drawing areas are 8.25 by 5.896 inches.
    QCOMPARE(parent->size(), QSize(792, 566));
    QCOMPARE(parent->windowTitle(), QStringLiteral("Tessarind"));
    QCOMPARE(parent->palette().color(QPalette::Window), QColor(0, 255, 255));
}

void WindowsTest::cellsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 32; ++k)
        QTest::addRow("cell %d", k) << k;
}

void WindowsTest::cellsStandWhereTheLayoutPutsThem()
{
    QFETCH(int, k);
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    const QPointF expected(kCellPlaces[k][0] * kDpi, kCellPlaces[k][1] * kDpi);
    for (QWidget* w : {static_cast<QWidget*>(game.cell(k)), static_cast<QWidget*>(game.mark(k))}) {
        QVERIFY(w);
        QVERIFY2(std::abs(w->x() - expected.x()) <= 1 && std::abs(w->y() - expected.y()) <= 1,
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(w->objectName()).arg(w->x()).arg(w->y())));
    }
    QCOMPARE(game.cell(k)->size(), game.find<QPushButton>("cmdPlay_0")->size());
    QCOMPARE(game.mark(k)->size(), game.find<QLabel>("lbl_0")->size());
    QVERIFY(game.cell(k)->isVisible());
    QVERIFY(!game.mark(k)->isVisible());
    QVERIFY(!game.find<QPushButton>("cmdPlay_0")->isVisible());
}

void WindowsTest::figureIsBlackOnCyan()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    const QImage image = game.form1()->grab().toImage();
    const auto blackNear = [&](double x, double y) {
        const QPoint p = inches(x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(p + QPoint(dx, dy)) == QColor(Qt::black))
                    return true;
        return false;
    };
    const double cx = 5.0, cy = 2.8;
    // Points on each circle, away from the diameters and the cells.
    for (double r : {2.65, 1.9, 1.15, 0.55})
        for (double deg : {10.0, 100.0, 190.0, 280.0}) {
            const double a = deg * M_PI / 180;
            QVERIFY2(blackNear(cx + r * std::cos(a), cy - r * std::sin(a)),
                     qPrintable(QStringLiteral("circle %1 at %2 deg").arg(r).arg(deg)));
        }
    // Ends and middles of the four diameters.
    const double d = 2.65 * std::cos(M_PI / 4);
    for (QPointF p : {QPointF(2.36, cy), QPointF(7.64, cy), QPointF(cx, 0.16), QPointF(cx, 5.44),
                      QPointF(cx - d + 0.01, cy - d + 0.01), QPointF(cx + d - 0.01, cy - d + 0.01),
                      QPointF(cx - 1.4, cy), QPointF(cx, cy + 1.4), QPointF(cx + 1.0, cy + 1.0),
                      QPointF(cx - 1.0, cy + 1.0)})
        QVERIFY2(blackNear(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Inside the bands and outside the board the window is cyan.
    for (QPointF p : {QPointF(cx + 1.5, cy - 0.3), QPointF(cx - 0.9, cy + 0.3), QPointF(7.9, 5.6),
                      QPointF(2.0, 0.1), QPointF(cx + 0.2, cy - 0.05)})
        QCOMPARE(image.pixelColor(inches(p.x(), p.y())), QColor(0, 255, 255));
    // The figure is painted again on every repaint, the same each time.
    QCOMPARE(game.form1()->grab().toImage(), image);
}

void WindowsTest::windowComesUpWithTheFirstRoundWritten()
{
    Game game({"Ann", "Bob"}, {kPlayer2Begins});
    game.begin();
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Bob"));
    auto* x = game.find<QLabel>("lblPlayers_0");
    auto* o = game.find<QLabel>("lblPlayers_1");
    QCOMPARE(x->text(), QStringLiteral("X  Bob"));
    QCOMPARE(o->text(), QStringLiteral("O  Ann"));
    QCOMPARE(textColour(x), QColor(255, 0, 0));
    QCOMPARE(textColour(o), QColor(0, 0, 255));
    QCOMPARE(x->y(), 192);  // 2 inches
    QCOMPARE(o->y(), 221);  // 2.3 inches
    QCOMPARE(x->height(), 41);
    QVERIFY(game.form1()->childAt(o->geometry().topLeft() + QPoint(2, 2)) == o);
    QCOMPARE(textColour(game.find<QLabel>("lblTurn")), QColor(0, 0, 0));
    QCOMPARE(game.find<QLabel>("lblWinner")->text(), QString());
    QVERIFY(!game.find<QPushButton>("cmdReset")->isVisible());
    // Once the cells exist the focus is on the first free one.
    QVERIFY(game.cell(1)->hasFocus());
}

void WindowsTest::roundsPlayedByClicks_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("coin");
    QTest::addColumn<std::vector<int>>("moves");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QColor>("colour");
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const QColor designTime = QWidget().palette().color(QPalette::WindowText);
    QTest::newRow("spoke") << QStringList{"Ann", "Bob"} << kPlayer1Begins
                           << std::vector<int>{25, 2, 17, 3, 9, 4, 1} << "Ann wins with 4 in a row" << red;
    QTest::newRow("ring") << QStringList{"Ann", "Bob"} << kPlayer2Begins
                          << std::vector<int>{25, 1, 26, 2, 27, 3, 29, 4}
                          << "Ann wins with 4 inside a concentric circle" << blue;
    QTest::newRow("spiral") << QStringList{"Ann", "Bob"} << kPlayer1Begins
                            << std::vector<int>{1, 26, 3, 19, 8, 12, 30, 5} << "Bob wins with a spiral" << blue;
    QTest::newRow("full board") << QStringList{"Ann", "Bob"} << kPlayer2Begins << kDrawnRound
                                << "You're both winners" << designTime;
    QTest::newRow("32nd move wins") << QStringList{"Ann", "Bob"} << kPlayer1Begins << kWinOnLastMove
                                    << "Bob wins with a spiral" << blue;
    QTest::newRow("equal names") << QStringList{"Ann", "Ann"} << kPlayer1Begins
                                 << std::vector<int>{1, 26, 3, 19, 8, 12, 30, 5} << "Ann wins with a spiral" << blue;
}

void WindowsTest::roundsPlayedByClicks()
{
    QFETCH(QStringList, names);
    QFETCH(double, coin);
    QFETCH(std::vector<int>, moves);
    QFETCH(QString, winner);
    QFETCH(QColor, colour);

    Game game(names, {coin});
    game.begin();
    QSignalSpy clicked(game.cell(moves.front()), &QPushButton::clicked);
    game.play(moves);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(int(game.form1()->match().moveCount()), int(moves.size()));
    for (std::size_t i = 0; i < moves.size(); ++i) {
        QLabel* m = game.mark(moves[i]);
        QVERIFY(m->isVisible());
        QVERIFY(!game.cell(moves[i])->isVisible());
        QCOMPARE(m->text(), i % 2 ? QStringLiteral("O") : QStringLiteral("X"));
        QCOMPARE(textColour(m), i % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
    auto* lblWinner = game.find<QLabel>("lblWinner");
    QCOMPARE(lblWinner->text(), winner);
    QCOMPARE(textColour(lblWinner), colour);
    QVERIFY(game.find<QPushButton>("cmdReset")->isVisible());
    // A won round disables every cell; a played cell is disabled as well as hidden.
    const bool won = game.form1()->match().state() == RoundState::Won;
    for (int k = 1; k <= 32; ++k)
        QCOMPARE(game.cell(k)->isEnabled(), !won && game.form1()->match().board()[k].empty());
}

void WindowsTest::hiddenAndDisabledCellsTakeNoMove()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.play({25});
    game.clickAt(cellCentre(25));  // its button is hidden now
    game.clickAt(cellCentre(25) + QPoint(1, 1));
    QCOMPARE(int(game.form1()->match().moveCount()), 1);
    QCOMPARE(game.mark(25)->text(), QStringLiteral("X"));

    game.play({2, 17, 3, 9, 4, 1});  // "X" wins with a spoke
    QCOMPARE(game.form1()->match().state(), RoundState::Won);
    QSignalSpy spy(game.cell(10), &QPushButton::clicked);
    for (int k = 1; k <= 32; ++k)
        game.clickAt(cellCentre(k));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(int(game.form1()->match().moveCount()), 7);
    QVERIFY(game.cell(10)->isVisible());
    QVERIFY(!game.mark(10)->isVisible());
}

void WindowsTest::playAgainStartsAFreshRound()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins, kPlayer2Begins});
    game.begin();
    game.play({25, 2, 17, 3, 9, 4, 1});
    auto* reset = game.find<QPushButton>("cmdReset");
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(!reset->isVisible());
    QCOMPARE(game.find<QLabel>("lblWinner")->text(), QString());
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Bob"));
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  Bob"));
    for (int k = 1; k <= 32; ++k) {
        QVERIFY(game.cell(k)->isVisible() && game.cell(k)->isEnabled());
        QVERIFY(!game.mark(k)->isVisible());
    }
    game.play({25});
    QCOMPARE(game.mark(25)->text(), QStringLiteral("X"));
    QCOMPARE(textColour(game.mark(25)), QColor(255, 0, 0));
    QCOMPARE(game.form1()->match().player2Mark(), "X");
}

void WindowsTest::tabOrderAndSpacePress()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    QStringList chain;
    QWidget* w = game.find<QPushButton>("cmdQuit");
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != game.find<QPushButton>("cmdQuit"));
    QStringList expected{"cmdQuit", "cmdPlay_0", "cmdReset"};
    for (int k = 1; k <= 32; ++k)
        expected << QStringLiteral("cmdPlay_%1").arg(k);
    QCOMPARE(chain, expected);

    game.cell(5)->setFocus();
    QTest::keyClick(game.cell(5), Qt::Key_Space);
    QCOMPARE(int(game.form1()->match().moveCount()), 1);
    QCOMPARE(game.mark(5)->text(), QStringLiteral("X"));
}

void WindowsTest::cellsAreNamedForScreenReaders()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    QCOMPARE(game.cell(9)->accessibleName(), QStringLiteral("Cell 9, ring 2, spoke 1"));
    QCOMPARE(game.cell(32)->accessibleName(), QStringLiteral("Cell 32, ring 4, spoke 8"));
    game.play({9});
    // A played cell's mark comes first; the news of the move goes with the
    // focus and is gone once the focus moves on.
    QCOMPARE(game.mark(9)->accessibleName(), QStringLiteral("X, cell 9, ring 2, spoke 1. Turn: Bob, O"));
    game.cell(10)->setFocus();
    QCOMPARE(game.mark(9)->accessibleName(), QStringLiteral("X, cell 9, ring 2, spoke 1"));
}

void WindowsTest::labelsShowPlainText()
{
    Game game({"<b>Ann</b>", "<img src=x>"}, {kPlayer1Begins});
    game.begin();
    const QSize before = game.form1()->size();
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  <b>Ann</b>"));
    for (QLabel* label : game.form1()->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    for (QLabel* label : game.start->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(game.form1()->size(), before);
}

void WindowsTest::promptsComeInOrderBeforeTheWindow()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    QVERIFY(!game.form1());
    game.begin();
    QCOMPARE(game.asked, (QStringList{"Tessarind|Player 1, what is your name?",
                                      "Tessarind|Player 2, what is your name?"}));
    QCOMPARE(game.form1()->match().player1Name(), "Ann");
    QCOMPARE(game.form1()->match().player2Name(), "Bob");
}

void WindowsTest::cancelledPromptsGiveTheDefaultNames()
{
    Game game({QString(), QString()}, {kPlayer1Begins});
    game.begin();
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: George"));
    QCOMPARE(game.find<QLabel>("lblPlayers_1")->text(), QStringLiteral("O  Martha"));
}

void WindowsTest::startWindowIsDisabledAndStaysAfterStart()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    Form2* start = game.start.get();
    QVERIFY(!start->isEnabled());
    QVERIFY(start->isVisible());
    // A second press does nothing: the button of a disabled window takes no click.
    Form1* first = game.form1();
    QTest::mouseClick(start->findChild<QPushButton*>("cmdStart"), Qt::LeftButton);
    QCOMPARE(game.form1(), first);
    QCOMPARE(game.asked.size(), 2);
    // The frame's close box is refused.
    QVERIFY(!start->close());
    QVERIFY(start->isVisible());
}

void WindowsTest::closingTheStartWindowBeforeStartEndsTheProgram()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    QVERIFY(QTest::qWaitForWindowExposed(game.start.get()));
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    // The program's own event loop ends when the start window closes; the
    // second timer only keeps a fault from hanging the test.
    QTimer::singleShot(0, game.start.get(), [&] { game.start->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(lastClosed.count(), 1);
    QVERIFY(!game.start->isVisible());
}

void WindowsTest::quitAndTheCloseBoxEndTheProgramInEveryState_data()
{
    QTest::addColumn<std::vector<int>>("moves");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("open, QUIT") << std::vector<int>{5} << false;
    QTest::newRow("won, QUIT") << std::vector<int>{25, 2, 17, 3, 9, 4, 1} << false;
    QTest::newRow("full, QUIT") << kDrawnRound << false;
    QTest::newRow("open, close box") << std::vector<int>{5} << true;
    QTest::newRow("won, close box") << std::vector<int>{25, 2, 17, 3, 9, 4, 1} << true;
}

void WindowsTest::quitAndTheCloseBoxEndTheProgramInEveryState()
{
    QFETCH(std::vector<int>, moves);
    QFETCH(bool, closeBox);
    Game game({"Ann", "Bob"}, {kPlayer2Begins});
    game.begin();
    game.play(moves);
    QSignalSpy quit(game.start.get(), &Form2::quitRequested);
    if (closeBox)
        QVERIFY(game.form1()->close());
    else
        QTest::mouseClick(game.find<QPushButton>("cmdQuit"), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
}

namespace {

int marksOn(const Game& game) { return tessarind::testing::marks(game.form1()->match()); }

// The focus is on a cell that is still free.
bool focusOnAFreeCell(const Game& game)
{
    for (int k = 1; k <= 32; ++k)
        if (game.cell(k)->hasFocus())
            return game.cell(k)->isVisible() && game.cell(k)->isEnabled()
                && game.form1()->match().board()[k].empty();
    return false;
}

} // namespace

void WindowsTest::computerModeAsksOneNameAndAnswersEachMove()
{
    Game game({"Ann"}, {kPlayer1Begins}, engine::Level::Medium);
    game.begin();
    QCOMPARE(game.asked, QStringList{"Tessarind|Player 1, what is your name?"});
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  Ann"));
    QCOMPARE(game.find<QLabel>("lblPlayers_1")->text(), QStringLiteral("O  Computer"));
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Ann"));

    QSignalSpy moves(game.form1()->computer(), &ComputerPlayer::movePlayed);
    game.play({5});
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Computer"));
    QVERIFY(game.form1()->computer()->thinking());
    // On the computer's turn neither a click nor a key on a cell counts.
    game.play({6});
    game.cell(7)->setFocus();
    QTest::keyClick(game.cell(7), Qt::Key_Space);
    QCOMPARE(marksOn(game), 1);

    QTRY_COMPARE(moves.count(), 1);
    const int played = moves.first().first().toInt();
    QCOMPARE(marksOn(game), 2);
    QCOMPARE(game.mark(played)->text(), QStringLiteral("O"));
    QCOMPARE(textColour(game.mark(played)), QColor(0, 0, 255));
    QVERIFY(!game.cell(played)->isVisible());
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Ann"));
    // The focus was on the board: it goes to the computer's cell, which
    // says so; the person's move was told on its own cell.
    QVERIFY(game.mark(played)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(game.mark(played))->text(QAccessible::Name),
             QStringLiteral("The computer's move: O, cell %1, ring %2, spoke %3. Turn: Ann, X")
                 .arg(played).arg((played - 1) / 8 + 1).arg((played - 1) % 8 + 1));
}

void WindowsTest::computerBeginsWhenTheCoinSaysSo()
{
    Game game({"Ann"}, {kPlayer2Begins}, engine::Level::Perfect);
    game.begin();
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  Computer"));
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Computer"));
    QCOMPARE(marksOn(game), 0);
    QTRY_COMPARE(marksOn(game), 1);
    QCOMPARE(game.find<QLabel>("lblTurn")->text(), QStringLiteral("Turn: Ann"));
    for (int k = 1; k <= 32; ++k)
        if (!game.form1()->match().board()[k].empty()) {
            QCOMPARE(game.mark(k)->text(), QStringLiteral("X"));
            QVERIFY(game.mark(k)->hasFocus());
        }
}

void WindowsTest::roundAgainstTheComputerToItsEnd()
{
    // The coin gives the computer the first move of the second round.
    Game game({""}, {kPlayer1Begins, kPlayer2Begins}, engine::Level::Perfect);
    game.begin();
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  George"));
    const Match& match = game.form1()->match();
    while (match.state() == RoundState::Open) {
        // The person plays with the keyboard: Right from where the focus is
        // to the next free cell, then Space.
        for (int steps = 0; !focusOnAFreeCell(game) && steps < 8; ++steps)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // A full ring: another free cell, set as a Tab would.
        for (int k = 1; k <= 32 && !focusOnAFreeCell(game); ++k)
            if (match.board()[k].empty())
                game.cell(k)->setFocus();
        QVERIFY(focusOnAFreeCell(game));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const int after = marksOn(game);
        // A perfect answer past the opening table can take a few seconds on
        // a slow machine.
        if (match.state() == RoundState::Open)
            QTRY_COMPARE_WITH_TIMEOUT(marksOn(game), after + 1, 60000);
    }
    // The result names the computer as it would a typed name, in its colour.
    const QString result = game.find<QLabel>("lblWinner")->text();
    if (result.startsWith(QStringLiteral("Computer wins with ")))
        QCOMPARE(textColour(game.find<QLabel>("lblWinner")), QColor(0, 0, 255));
    else if (result.startsWith(QStringLiteral("George wins with ")))
        QCOMPARE(textColour(game.find<QLabel>("lblWinner")), QColor(255, 0, 0));
    else
        QCOMPARE(result, QStringLiteral("You're both winners"));
    auto* again = game.find<QPushButton>("cmdReset");
    QVERIFY(again->isVisible());
    QVERIFY(again->hasFocus());

    QTest::keyClick(again, Qt::Key_Space);
    QCOMPARE(game.find<QLabel>("lblPlayers_0")->text(), QStringLiteral("X  Computer"));
    QCOMPARE(marksOn(game), 0);
    QTRY_COMPARE(marksOn(game), 1);
}

void WindowsTest::quitDuringTheComputersSearch()
{
    Game game({"Ann"}, {kPlayer1Begins}, engine::Level::Perfect);
    game.begin();
    QSignalSpy quit(game.form1(), &Form1::quitRequested);
    // A position with a long search behind it: five marks, a long draw.
    Board board{};
    for (int k : {3, 18, 24})
        board[k] = kMarkX;
    for (int k : {2, 17})
        board[k] = kMarkO;
    auto player = std::make_unique<ComputerPlayer>(engine::Level::Perfect, 1);
    QSignalSpy moved(player.get(), &ComputerPlayer::movePlayed);
    player->startTurn(board, kMarkO);
    QVERIFY(player->thinking());
    QTest::mouseClick(game.find<QPushButton>("cmdQuit"), Qt::LeftButton);
    QCOMPARE(quit.count(), 1);
    // Ending the program destroys the window and with it its player, which
    // stops the search rather than waiting for it.
    QElapsedTimer clock;
    clock.start();
    player.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(moved.count(), 0);
}

namespace {

// What a screen reader's "press" does: the control's own accessible action.
void pressAccessibly(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    QAccessibleActionInterface* actions = a->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

void WindowsTest::accessibilityPressesCannotCorruptARound()
{
    // An accessible press clicks a moment later, as a pressed key would; the
    // presses run in order, so once a later one has counted, earlier ones
    // have been handled.
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    const Match& match = game.form1()->match();
    pressAccessibly(game.cell(1));
    QTRY_COMPARE(int(match.moveCount()), 1);

    // The played cell, hidden, and the hidden "PLAY AGAIN" take no press.
    for (int i = 0; i < 31; ++i)
        pressAccessibly(game.cell(1));
    pressAccessibly(game.find<QPushButton>("cmdReset"));
    pressAccessibly(game.cell(2));
    QTRY_COMPARE(int(match.moveCount()), 2);
    QCOMPARE(game.mark(1)->text(), QStringLiteral("X"));
    QCOMPARE(game.mark(2)->text(), QStringLiteral("O"));
    QCOMPARE(game.find<QLabel>("lblWinner")->text(), QString());
    QVERIFY(!game.cell(1)->isEnabled());

    // "X" completes the spoke 25, 17, 9, 1; then only "PLAY AGAIN" counts.
    for (int k : {25, 3, 17, 4, 9}) {
        const int before = match.moveCount();
        pressAccessibly(game.cell(k));
        QTRY_COMPARE(int(match.moveCount()), before + 1);
    }
    QCOMPARE(match.state(), RoundState::Won);
    pressAccessibly(game.cell(30));
    pressAccessibly(game.find<QPushButton>("cmdReset"));
    QTRY_COMPARE(match.state(), RoundState::Open);
    QCOMPARE(int(match.moveCount()), 0);
}

void WindowsTest::fixedTextsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("designPoints");
    for (const char* n : {"cmdStart", "lblBugs", "lblRules", "Label1", "Label2", "Label3"})
        QTest::newRow(n) << "start" << n << (QByteArray(n) == "cmdStart" ? 24.0 : 12.0);
    QTest::newRow("cmdQuit") << "game" << "cmdQuit" << 8.25;
    QTest::newRow("cmdReset") << "game" << "cmdReset" << 18.0;
}

// Run at 1x and, as its own test, at 2x (QT_SCALE_FACTOR=2).
void WindowsTest::fixedTextsFitTheirBoxes()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(double, designPoints);
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    QWidget* parent = window == "game" ? static_cast<QWidget*>(game.form1()) : game.start.get();
    auto* w = parent->findChild<QWidget*>(name);
    QVERIFY(w);
    QVERIFY2(textFits(w), qPrintable(QString::number(w->font().pointSizeF())));
    QVERIFY(w->font().pointSizeF() <= designPoints);
    if (w->font().pointSizeF() < designPoints) {
        // The largest that fits: a quarter point more does not.
        const QFont fitted = w->font();
        QFont larger = fitted;
        larger.setPointSizeF(fitted.pointSizeF() + 0.25);
        w->setFont(larger);
        QVERIFY(!textFits(w));
        w->setFont(fitted);
    }
    // Independently of the measure: the text drawn at its size leaves the
    // box's right edge free of ink.
    const QImage image = w->grab().toImage();
    const int edge = image.width() - 1 - qCeil(2 * image.devicePixelRatio());
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = edge; x < image.width() - qCeil(image.devicePixelRatio()); ++x)
            ink += qGray(image.pixel(x, y)) < 60;
    QCOMPARE(ink, 0);
}

void WindowsTest::arrowKeysVisitEveryCell()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.play({2, 9});
    game.cell(1)->setFocus();
    const auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto description = [] {
        return QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Description);
    };
    // A played cell takes the focus as its mark, which names the cell and
    // the mark; a key that presses plays nothing there.
    press(Qt::Key_Right);
    QVERIFY(game.mark(2)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(game.mark(2))->text(QAccessible::Name),
             QStringLiteral("X, cell 2, ring 1, spoke 2"));
    QCOMPARE(description(), QString());
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    QCOMPARE(int(game.form1()->match().moveCount()), 2);
    press(Qt::Key_Right);
    QVERIFY(game.cell(3)->hasFocus());
    // Only the focused cell carries the turn.
    QCOMPARE(QAccessible::queryAccessibleInterface(game.mark(2))->text(QAccessible::Description), QString());
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Left);  // round past the rim's start to 8
    QVERIFY(game.cell(8)->hasFocus());
    game.cell(1)->setFocus();
    press(Qt::Key_Down);
    QVERIFY(game.mark(9)->hasFocus());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QVERIFY(game.cell(25)->hasFocus());
    press(Qt::Key_Down);  // the centre: it stays
    QVERIFY(game.cell(25)->hasFocus());
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QVERIFY(game.cell(1)->hasFocus());
    press(Qt::Key_Up);  // the rim: it stays
    QVERIFY(game.cell(1)->hasFocus());
    QCOMPARE(int(game.form1()->match().moveCount()), 2);
    // Tab keeps to the free cells, in their order.
    QTest::keyClick(game.cell(1), Qt::Key_Tab);
    QVERIFY(game.cell(3)->hasFocus());
    game.mark(9)->setFocus();
    QTest::keyClick(game.mark(9), Qt::Key_Tab);
    QVERIFY(game.cell(10)->hasFocus());
}

void WindowsTest::computersMoveLeavesQuitAndAPressAlone_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::newRow("focused") << false;
    QTest::newRow("held down") << true;
}

// On QUIT during the computer's pause, by Tab or by a press still held, the
// focus stays there through the computer's move and the press still quits.
void WindowsTest::computersMoveLeavesQuitAndAPressAlone()
{
    QFETCH(bool, pressed);
    Game game({"Ann"}, {kPlayer1Begins}, engine::Level::Easy);
    game.begin();
    QSignalSpy quit(game.form1(), &Form1::quitRequested);
    game.play({5});
    QVERIFY(game.form1()->computer()->thinking());
    auto* cmdQuit = game.find<QPushButton>("cmdQuit");
    cmdQuit->setFocus(Qt::BacktabFocusReason);
    if (pressed)
        QTest::mousePress(cmdQuit, Qt::LeftButton);
    QTRY_COMPARE(marksOn(game), 2);
    QVERIFY(cmdQuit->hasFocus());
    QCOMPARE(cmdQuit->isDown(), pressed);
    if (pressed)
        QTest::mouseRelease(cmdQuit, Qt::LeftButton);
    else
        QTest::keyClick(cmdQuit, Qt::Key_Return);
    QCOMPARE(quit.count(), 1);
    QCOMPARE(marksOn(game), 2);
}

namespace {

// Everything the game window shows, to compare with what it showed before.
QStringList shownState(const Game& game)
{
    QStringList state;
    for (int k = 1; k <= 32; ++k)
        state << QStringLiteral("%1:%2%3%4%5%6").arg(k).arg(game.cell(k)->isVisible()).arg(game.cell(k)->isEnabled())
                     .arg(game.mark(k)->isVisible()).arg(game.mark(k)->text(), textColour(game.mark(k)).name());
    for (const char* name : {"lblTurn", "lblWinner", "lblPlayers_0", "lblPlayers_1"}) {
        auto* label = game.find<QLabel>(name);
        state << label->text() + textColour(label).name() + QString::number(label->y())
                + QString::number(label->font().pointSizeF());
    }
    state << QString::number(game.find<QPushButton>("cmdReset")->isVisible());
    // The analysis' values and the review's mark, which only coaching shows.
    for (int k = 1; k <= 32; ++k)
        state << game.cell(k)->toolTip() + QString::number(static_cast<FocusButton*>(game.cell(k))->value().has_value())
                + QString::number(static_cast<MarkLabel*>(game.mark(k))->marked());
    return state;
}

// Presses the key in the game window, as a person does.
void press(Game& game, const QKeySequence& keys)
{
    QTest::keySequence(game.form1()->windowHandle(), keys);
}

// Asked on the person's turn.
engine::Position personsPosition(const Game& game) { return tessarind::testing::moverPosition(game.form1()->match()); }

} // namespace

// H shows the session's hint: its cell highlighted and focused, its words
// in the result line and told where the focus lands, and again when asked
// again; it goes with the move. That the hint is a best move, and its
// words, the session's tests show.
void WindowsTest::hintIsShownOnItsCellAndTold()
{
    Game game({"Ann"}, {kPlayer1Begins}, engine::Level::Easy);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    const Match& match = game.form1()->match();
    for (int round = 0; round < 4 && match.state() == RoundState::Open; ++round) {
        press(game, QKeySequence(Qt::Key_H));
        QTRY_VERIFY(game.find<QLabel>("lblWinner")->text().startsWith(QStringLiteral("Hint: cell ")));
        const QString text = game.find<QLabel>("lblWinner")->text();
        const Hint* hint = game.form1()->session().shownHint();
        QVERIFY(hint);
        const int cell = hint->cell;
        QCOMPARE(text, hintText(*hint));
        QVERIFY(static_cast<FocusButton*>(game.cell(cell))->hinted());
        QVERIFY(game.cell(cell)->hasFocus());
        QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(cell))->text(QAccessible::Description), text);
        // Asked again with the focus already there, it is announced.
        auto* announcer = game.form1()->findChild<QWidget*>("announcer");
        announcer->hide();
        press(game, QKeySequence(Qt::Key_H));
        QVERIFY(announcer->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), text);
        QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
        // The person follows it; the highlight and the text go with the move.
        QTest::keyClick(game.cell(cell), Qt::Key_Space);
        QVERIFY(!static_cast<FocusButton*>(game.cell(cell))->hinted());
        QCOMPARE(game.find<QLabel>("lblWinner")->text(), QString::fromStdString(match.output().lblWinner.text));
        // No hint on the computer's turn.
        if (match.state() == RoundState::Open) {
            press(game, QKeySequence(Qt::Key_H));
            QVERIFY(!game.form1()->hints()->searching());
            QTRY_COMPARE(int(match.moveCount()), 2 * round + 2);
        }
    }
}

// Ctrl+Z takes back the person's last move with the computer's reply: the
// window shows exactly what it showed before the move. Also during the
// computer's pause, after a round the person won, and never the computer's
// first move.
void WindowsTest::takeBackRestoresWhatTheWindowShowed()
{
    Game game({"Ann"}, {kPlayer2Begins, kPlayer1Begins}, engine::Level::Easy);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    const Match& match = game.form1()->match();
    // The computer begins this round: its first move stays.
    QTRY_COMPARE(marksOn(game), 1);
    const QStringList start = shownState(game);
    press(game, QKeySequence::Undo);
    const auto announced = [&] {
        return QAccessible::queryAccessibleInterface(game.form1()->findChild<QWidget*>("announcer"))
            ->text(QAccessible::Name);
    };
    QCOMPARE(announced(), QStringLiteral("Nothing to take back"));
    // Seen as well as heard, until the next key.
    auto* line = game.find<QLabel>("lblWinner");
    QCOMPARE(line->text(), QStringLiteral("Nothing to take back"));
    QCOMPARE(textColour(line), QColor(0, 0, 0));
    QTest::keyClick(game.form1()->focusWidget(), Qt::Key_Shift);
    QCOMPARE(shownState(game), start);

    // A move and the reply, taken back.
    const auto freeCell = [&] {
        for (int k = 1; k <= 32; ++k)
            if (match.board()[k].empty())
                return k;
        return 0;
    };
    int k = freeCell();
    game.clickAt(cellCentre(k));
    QTRY_COMPARE(marksOn(game), 3);
    const int reply = [&] {
        for (int c = 1; c <= 32; ++c)
            if (c != k && match.board()[c] == "X" && game.mark(c)->isVisible() && c != match.moves().front())
                return c;
        return 0;
    }();
    press(game, QKeySequence::Undo);
    QCOMPARE(shownState(game), start);
    QVERIFY(game.cell(k)->hasFocus());
    QVERIFY(!game.form1()->computer()->thinking());
    // What went is told with the cell it frees.
    QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(k))->text(QAccessible::Description),
             QStringLiteral("Taken back: your O on cell %1 and the computer's reply, X on cell %2. Turn: Ann, O")
                 .arg(k).arg(reply));

    // During the computer's pause: its turn is abandoned.
    game.clickAt(cellCentre(k));
    QVERIFY(game.form1()->computer()->thinking());
    press(game, QKeySequence::Undo);
    QCOMPARE(shownState(game), start);
    QVERIFY(!game.form1()->computer()->thinking());
    QTest::qWait(2 * ComputerPlayer::kPause.count());
    QCOMPARE(marksOn(game), 1);

    // A round the person wins by following the hints, then taken back
    // move by move to the computer's first move.
    std::vector<QStringList> before;
    while (match.state() == RoundState::Open) {
        before.push_back(shownState(game));
        press(game, QKeySequence(Qt::Key_H));
        QTRY_VERIFY(game.find<QLabel>("lblWinner")->text().startsWith(QStringLiteral("Hint")));
        const int hinted = game.find<QLabel>("lblWinner")->text().section(QLatin1Char(' '), 2, 2).toInt();
        const int marks = marksOn(game);
        QTest::keyClick(game.cell(hinted), Qt::Key_Space);
        if (match.state() == RoundState::Open)
            QTRY_COMPARE(marksOn(game), marks + 2);
    }
    QVERIFY(game.find<QPushButton>("cmdReset")->isVisible());
    while (!before.empty()) {
        press(game, QKeySequence::Undo);
        QCOMPARE(shownState(game), before.back());
        before.pop_back();
    }
    QCOMPARE(shownState(game), start);
    press(game, QKeySequence::Undo);
    QCOMPARE(line->text(), QStringLiteral("Nothing to take back"));
    QTest::mouseClick(game.find<QLabel>("lblTurn"), Qt::LeftButton);
    QCOMPARE(shownState(game), start);
}

// A puzzle round: the position on the board with the person to move, "Win
// in 3" counting down while the person keeps the forced win, "Missed" at
// once and exactly for a move that loses it (each tried and taken back), the
// solved round and the run's count, and the next puzzle a different one.
void WindowsTest::puzzlesSayWhenTheForcedWinIsMissedAndWhenSolved()
{
    Game game({"Ann"}, {kPlayer1Begins}, std::nullopt, 3);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    QCOMPARE(game.asked, QStringList{"Tessarind|Player 1, what is your name?"});
    const Match& match = game.form1()->match();
    const auto line = [&] { return game.find<QLabel>("lblWinner")->text(); };
    const auto index = game.form1()->puzzleIndex();
    QVERIFY(index);
    const engine::Puzzle& puzzle = engine::puzzles(3)[*index];
    for (int k = 1; k <= 32; ++k) {
        const bool x = puzzle.x & engine::cellBit(k), o = puzzle.o & engine::cellBit(k);
        QCOMPARE(game.mark(k)->isVisible(), x || o);
        QCOMPARE(game.mark(k)->text(), QString(x ? "X" : o ? "O" : ""));
    }
    QCOMPARE(match.currentPlayerNumber(), 1);
    QCOMPARE(line(), QStringLiteral("Win in 3"));
    QCOMPARE(game.find<QLabel>("lblPuzzles")->text(), QStringLiteral("Puzzles solved: 0 of 0"));
    // A screen reader hears the puzzle with the turn, on a free cell's
    // button or a played cell's label alike.
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QVERIFY((first->text(QAccessible::Name) + first->text(QAccessible::Description)).contains(QStringLiteral(". Win in 3")));
    QVERIFY(game.find<QLabel>(match.player1Mark() == "X" ? "lblPlayers_0" : "lblPlayers_1")->text().endsWith("Ann"));

    engine::Solver solver;
    for (int left = 3; left >= 1; --left) {
        const engine::Value value = engine::exactValue(solver, personsPosition(game));
        QCOMPARE(value.outcome, engine::Outcome::Win);
        QCOMPARE(value.movesLeft, 2 * left - 1);
        if (left == 3)
            QCOMPARE(value.best, std::vector<int>{puzzle.firstMove});
        const int marks = marksOn(game);
        // Every free cell, tried and taken back.
        for (int k = 1; k <= 32; ++k) {
            if (!match.board()[k].empty())
                continue;
            game.clickAt(cellCentre(k));
            const bool keeps = std::find(value.best.begin(), value.best.end(), k) != value.best.end();
            const QString expected = keeps ? (left == 1 ? QString() : QStringLiteral("Win in %1").arg(left - 1))
                                           : QStringLiteral("Missed: cell %1 won in %2").arg(value.best.front()).arg(left);
            if (!expected.isEmpty())
                QTRY_COMPARE(line(), expected);
            press(game, QKeySequence::Undo);
            QCOMPARE(marksOn(game), marks);
            QCOMPARE(line(), QStringLiteral("Win in %1").arg(left));
        }
        game.clickAt(cellCentre(value.best.front()));
        if (left > 1)
            QTRY_COMPARE(marksOn(game), marks + 2);
    }
    // A winning move made before its position was judged is held until the
    // judgement comes, on a loaded machine after the move.
    QTRY_VERIFY2(line().startsWith(QStringLiteral("Solved: Ann wins with ")), qPrintable(line()));
    QTRY_VERIFY(QAccessible::queryAccessibleInterface(game.find<QPushButton>("cmdReset"))
                    ->text(QAccessible::Description).contains(QStringLiteral("Solved: Ann wins with ")));
    QCOMPARE(game.find<QLabel>("lblPuzzles")->text(), QStringLiteral("Puzzles solved: 1 of 1"));

    QTest::mouseClick(game.find<QPushButton>("cmdReset"), Qt::LeftButton);
    QVERIFY(game.form1()->puzzleIndex() != index);
    QCOMPARE(line(), QStringLiteral("Win in 3"));
    QCOMPARE(game.find<QLabel>("lblPuzzles")->text(), QStringLiteral("Puzzles solved: 1 of 1"));
    // A missed puzzle plays on against the perfect computer and is not solved.
    const engine::Puzzle& next = engine::puzzles(3)[*game.form1()->puzzleIndex()];
    for (int k = 1; k <= 32; ++k)
        if (match.board()[k].empty() && k != next.firstMove) {
            game.clickAt(cellCentre(k));
            break;
        }
    QVERIFY(line().startsWith(QStringLiteral("Missed: cell ")));
    while (match.state() == RoundState::Open) {
        QTRY_VERIFY_WITH_TIMEOUT(match.state() != RoundState::Open || match.currentPlayerNumber() == 1, 60000);
        for (int k = 1; k <= 32 && match.state() == RoundState::Open; ++k)
            if (match.board()[k].empty()) {
                game.clickAt(cellCentre(k));
                break;
            }
    }
    QVERIFY2(!line().startsWith(QStringLiteral("Solved")), qPrintable(line()));
    QCOMPARE(game.find<QLabel>("lblPuzzles")->text(), QStringLiteral("Puzzles solved: 1 of 2"));
}

// Against the computer the context menu holds both, with their keys; "Take
// Back" is greyed out while there is nothing to take back.
void WindowsTest::computerGameHasTheMenu()
{
    Game game({"Ann"}, {kPlayer1Begins}, engine::Level::Easy);
    game.begin();
    QStringList shown;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                shown << a->text() + QLatin1Char('|') + a->shortcut().toString() + QLatin1Char('|')
                        + QString::number(a->isEnabled());
            menu->close();
        }
    });
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(700, 500), game.form1()->mapToGlobal(QPoint(700, 500)));
    QApplication::sendEvent(game.form1(), &menu);
    QCOMPARE(shown, (QStringList{"Hint|H|1", "Take Back|Ctrl+Z|0", "Analysis|A|1", "Review Round|R|0",
                                 "Show the Line|L|0", "Copy Moves|Ctrl+C|0", "Paste Moves|Ctrl+V|1", "Try Again|T|0", "End Try|Esc|0"}));
    // Once the person has moved, on the computer's turn: the other way round.
    game.play({1});
    shown.clear();
    QTimer::singleShot(0, [&] {
        if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : open->actions())
                shown << a->text() + QLatin1Char('|') + QString::number(a->isEnabled());
            open->close();
        }
    });
    QApplication::sendEvent(game.form1(), &menu);
    QCOMPARE(shown, (QStringList{"Hint|0", "Take Back|1", "Analysis|1", "Review Round|0", "Show the Line|0", "Copy Moves|1",
                                 "Paste Moves|1", "Try Again|0", "End Try|0"}));
    // Each opening hands a screen reader the menu with its entries, and the
    // application lists the open menu among its children.
    for (int opening = 0; opening < 2; ++opening) {
        QStringList entries;
        int index = -1;
        QTimer::singleShot(0, [&] {
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(open);
                for (int i = 0; i < a->childCount(); ++i)
                    entries << (a->child(i) ? a->child(i)->text(QAccessible::Name) : QStringLiteral("(none)"));
                index = QAccessible::queryAccessibleInterface(qApp)->indexOfChild(a);
                open->close();
            }
        });
        QApplication::sendEvent(game.form1(), &menu);
        QCOMPARE(entries, (QStringList{"Hint", "Take Back", "Analysis", "Review Round", "Show the Line", "Copy Moves",
                                       "Paste Moves", "Try Again", "End Try"}));
        QVERIFY(index >= 0);
    }
}

// Ctrl+Q ends the program from the start window and from the game window,
// and from the start window still once the game runs and has disabled it.
void WindowsTest::quitKeyEndsTheProgramFromEitherWindow()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    QSignalSpy quit(game.start.get(), &Form2::quitRequested);
    game.start->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.start.get()));
    QTest::keySequence(game.start->windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(quit.count(), 1);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    press(game, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(quit.count(), 2);
    QVERIFY(!game.start->isEnabled());
    game.start->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.start.get()));
    QTest::keySequence(game.start->windowHandle(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(quit.count(), 3);
}

// The two-player game has no coaching: no actions, no menu; H, Ctrl+Z, A
// and R do nothing.
void WindowsTest::twoPlayersHaveNoHintNorTakeBack()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    game.play({1, 2});
    // Only the desktop's quit key.
    QCOMPARE(game.form1()->actions().size(), 1);
    QCOMPARE(game.form1()->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    const QStringList before = shownState(game);
    press(game, QKeySequence(Qt::Key_H));
    press(game, QKeySequence::Undo);
    press(game, QKeySequence(Qt::Key_A));
    press(game, QKeySequence(Qt::Key_R));
    QTest::qWait(0);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(700, 500), game.form1()->mapToGlobal(QPoint(700, 500)));
    QApplication::sendEvent(game.form1(), &menu);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(game.form1()->findChildren<QMenu*>().isEmpty());
    QCOMPARE(shownState(game), before);
    QCOMPARE(int(game.form1()->match().moveCount()), 2);
}

// The keys of the window's enabled actions, in order.
QStringList enabledKeys(const Game& game)
{
    QStringList keys;
    for (QAction* a : game.form1()->actions())
        if (a->isEnabled())
            keys << a->shortcut().toString();
    keys.sort();
    return keys;
}

// Under the result line, the coach's keys, fitted to their box and told
// with the board's explanation, until the first is used; a move is not
// one. The game of two people without coaching has no such line.
void WindowsTest::theCoachsKeysAreToldUntilOneIsUsed()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    auto* keys = game.find<QLabel>("coachKeysLine");
    QVERIFY(keys->isVisible());
    QCOMPARE(keys->text(), coachKeysText());
    QVERIFY(textFits(keys));
    QVERIFY(!keys->geometry().intersects(game.find<QLabel>("lblWinner")->geometry()));
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    QVERIFY((first->text(QAccessible::Name) + first->text(QAccessible::Description)).contains(coachKeysText()));
    game.play({1});
    QVERIFY(keys->isVisible());
    // In its place while the analysis is on, the key of its shades.
    auto* valueKey = game.form1()->findChild<QWidget*>("valueKey");
    QVERIFY(valueKey && !valueKey->isVisible());
    press(game, QKeySequence(Qt::Key_A));
    QVERIFY(!keys->isVisible());
    // With the first value found, off this thread.
    QTRY_VERIFY(valueKey->isVisible());
    QVERIFY(!valueKey->geometry().intersects(game.find<QLabel>("lblWinner")->geometry()));
    press(game, QKeySequence(Qt::Key_A));
    QVERIFY(!keys->isVisible());
    QVERIFY(!valueKey->isVisible());

    Game plain({"Ann", "Bob"}, {kPlayer1Begins});
    plain.begin();
    QVERIFY(!plain.form1()->findChild<QLabel*>("coachKeysLine"));
}

// With --coach the two-player game has the menu's actions: Ctrl+Z takes
// back the last move alone, and the window shows what it showed before it.
void WindowsTest::coachedTwoPlayersTakeBackOneMoveAtATime()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    QCOMPARE(enabledKeys(game), QStringList({"A", "Ctrl+C", "Ctrl+Q", "Ctrl+V", "Ctrl+Z", "H", "L", "R", "T"}));
    game.play({1});
    const QStringList afterOne = shownState(game);
    game.play({2});
    press(game, QKeySequence::Undo);
    QCOMPARE(shownState(game), afterOne);
    QCOMPARE(int(game.form1()->match().moveCount()), 1);
    QVERIFY(game.cell(2)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(2))->text(QAccessible::Description),
             QStringLiteral("Taken back: O on cell 2. Turn: Bob, O"));
}

// A toggles the analysis: each free cell's value as its shade, number and
// tooltip, and in what the focus on it says; a move drops the values of the
// position before at once.
void WindowsTest::theAnalysisShowsEveryFreeCellsValue()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    game.play({1, 9, 2});
    const auto value = [&](int k) { return static_cast<FocusButton*>(game.cell(k))->value(); };
    const auto announced = [&] {
        return QAccessible::queryAccessibleInterface(game.form1()->findChild<QWidget*>("announcer"))
            ->text(QAccessible::Name);
    };
    const auto allShown = [&] {
        for (int k = 1; k <= 32; ++k)
            if (game.cell(k)->isVisible() != value(k).has_value())
                return false;
        return true;
    };
    press(game, QKeySequence(Qt::Key_A));
    QTRY_VERIFY_WITH_TIMEOUT(allShown(), 30000);
    QTRY_VERIFY(announced().startsWith(QStringLiteral("Analysis: ")));
    const Match& match = game.form1()->match();
    for (int k = 1; k <= 32; ++k)
        if (match.board()[k].empty()) {
            QCOMPARE(value(k), game.form1()->session().coach()->cellValue(k));
            QCOMPARE(game.cell(k)->toolTip(), cellValueText(*value(k)));
        }
    // On screen, the counts and what the numbers mean, in black.
    auto* line = game.find<QLabel>("lblWinner");
    QCOMPARE(line->text(), coachLine(game.form1()->session()));
    QVERIFY(line->text().startsWith(QStringLiteral("Analysis for Bob: ")));
    QCOMPARE(textColour(line), QColor(0, 0, 0));
    QVERIFY(textFits(line));
    // The focus on cell 3, by the arrow key from cell 2's mark: its value
    // right after its number, and no turn, which each move tells.
    QVERIFY(game.mark(2)->hasFocus());
    QTest::keyClick(game.mark(2), Qt::Key_Right);
    QVERIFY(game.cell(3)->hasFocus());
    QAccessibleInterface* three = QAccessible::queryAccessibleInterface(game.cell(3));
    QCOMPARE(three->text(QAccessible::Name), QStringLiteral("Cell 3: holds out 11 moves, ring 1, spoke 3"));
    // The tooltip stands in for the description; its words are the name's
    // own, which a screen reader does not say twice.
    QCOMPARE(three->text(QAccessible::Description), QStringLiteral("Cell 3: holds out 11 moves"));
    QVERIFY(three->text(QAccessible::Name).startsWith(three->text(QAccessible::Description)));
    QCOMPARE(cellValueText(*value(3)), QStringLiteral("Cell 3: holds out 11 moves"));
    // Once the focus moves on, the cell has its plain name again.
    QTest::keyClick(game.cell(3), Qt::Key_Right);
    QCOMPARE(three->text(QAccessible::Name), QStringLiteral("Cell 3, ring 1, spoke 3"));
    // A move: nothing of the last position stays on the board.
    game.play({3});
    for (int k = 1; k <= 32; ++k)
        QCOMPARE(value(k), game.form1()->session().coach()->cellValue(k));
    QTRY_VERIFY_WITH_TIMEOUT(allShown(), 30000);
    // Once they are all in, the next free cell the focus comes to tells how
    // many win, draw and lose; the one after it only its own value.
    QTest::keyClick(game.mark(3), Qt::Key_Right);
    QVERIFY(game.cell(4)->hasFocus());
    const QString counts = QAccessible::queryAccessibleInterface(game.cell(4))->text(QAccessible::Description);
    QVERIFY2(counts.startsWith(QStringLiteral("All values in: ")), qPrintable(counts));
    QCOMPARE(counts, briefCounts(game.form1()->session().coach()->analysis().found()));
    QTest::keyClick(game.cell(4), Qt::Key_Right);
    QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(5))->text(QAccessible::Description),
             game.cell(5)->toolTip());
    press(game, QKeySequence(Qt::Key_A));
    QCOMPARE(announced(), QStringLiteral("Analysis off"));
    // No cell's name keeps a value, the one with the focus included.
    QVERIFY(game.cell(5)->hasFocus());
    for (int k = 1; k <= 32; ++k) {
        QVERIFY(!value(k));
        QVERIFY(game.cell(k)->toolTip().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(k))->text(QAccessible::Name), cellName(k));
    }
}

// R opens the review at the round's last move with the players' summary;
// Left, Home and End step, the played cell marked and the line saying what
// the move was; Ctrl+C copies the moves; Escape gives back the round.
void WindowsTest::theReviewStepsThroughTheRoundByKeys()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    game.play({1, 9, 2});
    const QStringList round = shownState(game);
    auto* line = game.find<QLabel>("lblWinner");
    const auto marked = [&](int k) { return static_cast<MarkLabel*>(game.mark(k))->marked(); };
    press(game, QKeySequence(Qt::Key_R));
    QTRY_VERIFY(game.form1()->session().reviewing());
    QCOMPARE(line->text(), QStringLiteral("Ann: 1 best, 1 slower win; Bob: 1 best. The round never turned"));
    // In black, whatever the round's result colour, and fitted to its box.
    QCOMPARE(textColour(line), QColor(0, 0, 0));
    QVERIFY(textFits(line));
    QVERIFY(marked(2) && game.mark(2)->hasFocus());
    QVERIFY(QAccessible::queryAccessibleInterface(game.mark(2))->text(QAccessible::Name).endsWith(line->text()));
    // Left first gives the last move's own line, its cell said once.
    press(game, QKeySequence(Qt::Key_Left));
    QVERIFY(line->text().startsWith(QStringLiteral("Move 3, Ann, cell 2: a slower win, in ")));
    QVERIFY(marked(2));
    press(game, QKeySequence(Qt::Key_Left));
    QVERIFY(line->text().startsWith(QStringLiteral("Move 2, Bob, cell 9: ")));
    // Heard on the move's cell, which names it once.
    QVERIFY(QAccessible::queryAccessibleInterface(game.mark(9))->text(QAccessible::Name).startsWith(
        QStringLiteral("O, cell 9, ring 2, spoke 1. Move 2, Bob: ")));
    QVERIFY(marked(9) && !marked(2));
    QVERIFY(!game.mark(2)->isVisible() && game.cell(2)->isVisible());
    press(game, QKeySequence(Qt::Key_Home));
    QCOMPARE(line->text(), QStringLiteral("The start of the round"));
    for (int k : {1, 2, 9})
        QVERIFY(game.cell(k)->isVisible() && !marked(k));
    press(game, QKeySequence(Qt::Key_End));
    QVERIFY(line->text().startsWith(QStringLiteral("Move 3, Ann, cell 2: a slower win, in ")));
    QGuiApplication::clipboard()->clear();
    press(game, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1 9 2"));
    QCOMPARE(line->text(), QStringLiteral("Moves copied: 1 9 2"));
    press(game, QKeySequence(Qt::Key_Escape));
    QVERIFY(!game.form1()->session().reviewing());
    QCOMPARE(shownState(game), round);
    QCOMPARE(line->font().pointSizeF(), 20.25);
    // The arrows move the focus again.
    QVERIFY(game.mark(2)->hasFocus());
    QTest::keyClick(game.mark(2), Qt::Key_Right);
    QVERIFY(game.cell(3)->hasFocus());
}

// Ctrl+V puts the round on the clipboard on the board, the focus on its last
// move with the news; a line that is no round changes nothing and says why.
void WindowsTest::ctrlVPutsAPastedRoundOnTheBoard()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    auto* line = game.find<QLabel>("lblWinner");
    QGuiApplication::clipboard()->setText(QStringLiteral("1 9 2"));
    press(game, QKeySequence::Paste);
    QCOMPARE(marksOn(game), 3);
    QCOMPARE(game.mark(9)->text(), QStringLiteral("O"));
    QVERIFY(game.mark(2)->isVisible() && !game.cell(2)->isVisible());
    QCOMPARE(line->text(), QStringLiteral("Moves pasted: 1 9 2"));
    QVERIFY(game.mark(2)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(game.mark(2))->text(QAccessible::Name),
             QStringLiteral("X, cell 2, ring 1, spoke 2. Moves pasted: 1 9 2. Turn: Bob, O"));
    QTest::keyClick(game.form1()->focusWidget(), Qt::Key_Shift);
    const QStringList pasted = shownState(game);
    QGuiApplication::clipboard()->setText(QStringLiteral("1 1"));
    press(game, QKeySequence::Paste);
    QCOMPARE(line->text(), QStringLiteral("Not pasted: cell 1 is played twice"));
    QTest::keyClick(game.form1()->focusWidget(), Qt::Key_Shift);
    QCOMPARE(shownState(game), pasted);
}

// In a review, the chart of the round below the result line: a point for
// the start and each move, the shown step marked; a click on a point steps
// there. Closed, the chart goes and the result line has its whole box. The
// two-player game has none.
void WindowsTest::theReviewsChartStepsWhereItIsClicked()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    game.play({1, 9, 2, 10, 3});
    auto* chart = game.form1()->findChild<RoundChart*>("roundChart");
    QVERIFY(chart && !chart->isVisible());
    auto* line = game.find<QLabel>("lblWinner");
    const QRect box = line->geometry();
    press(game, QKeySequence(Qt::Key_R));
    QTRY_VERIFY(game.form1()->session().reviewing());
    QVERIFY(chart->isVisible());
    QVERIFY(line->geometry().bottom() < chart->geometry().top());
    QVERIFY(textFits(line));
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->pointAt(2).toPoint());
    QCOMPARE(game.form1()->session().coach()->reviewStep(), 2);
    QVERIFY(static_cast<MarkLabel*>(game.mark(9))->marked());
    QVERIFY(line->text().startsWith(QStringLiteral("Move 2, Bob, cell 9: ")));
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->pointAt(0).toPoint());
    QCOMPARE(line->text(), QStringLiteral("The start of the round"));
    // Every point's ring inside the chart, clear of the letters and the
    // key, and each point the nearest to a click a little off it; a point
    // tells what its step shows, as its tooltip.
    const QRectF inside(chart->rect());
    for (int i = 0; i <= 5; ++i) {
        const QPointF at = chart->pointAt(i);
        const QRectF ring(at.x() - 6.5, at.y() - 6.5, 13, 13);
        QVERIFY2(inside.contains(ring), qPrintable(QString::number(i)));
        QVERIFY(ring.left() >= 12);  // the letters' room
        QVERIFY(!ring.intersects(chart->keyArea()));
        QCOMPARE(chart->stepAt(at + QPointF(2, 2)), i);
        QCOMPARE(chart->stepAt(at + QPointF(-2, -3)), i);
    }
    // The point of a full round's last move still clear of the key.
    QVERIFY(chart->plot().right() + 6.5 <= chart->keyArea().left());
    const QPoint second = chart->pointAt(2).toPoint();
    QHelpEvent help(QEvent::ToolTip, second, chart->mapToGlobal(second));
    QApplication::sendEvent(chart, &help);
    QTRY_VERIFY(QToolTip::text().startsWith(QStringLiteral("Move 2, Bob, cell 9: ")));
    press(game, QKeySequence(Qt::Key_Escape));
    QVERIFY(!chart->isVisible());
    QCOMPARE(line->geometry(), box);

    Game plain({"Ann", "Bob"}, {kPlayer1Begins});
    plain.begin();
    QVERIFY(!plain.form1()->findChild<RoundChart*>());
}

// In a review, T on a mistake puts the position before it on the board,
// its player against the computer, with what to find on the result line;
// Escape gives back the round and its review at that move.
void WindowsTest::tTriesAMistakeAndEscapeGivesTheRoundBack()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins}, std::nullopt, std::nullopt, true);
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));
    game.play({23, 12, 24, 32, 28, 21, 8, 2, 17, 22, 18});
    const QStringList round = shownState(game);
    press(game, QKeySequence(Qt::Key_R));
    QTRY_VERIFY(game.form1()->session().reviewing());
    press(game, QKeySequence(Qt::Key_Home));
    for (int i = 0; i < 5; ++i)
        press(game, QKeySequence(Qt::Key_Right));
    QCOMPARE(game.form1()->session().coach()->reviewStep(), 5);
    // L: the line after the mistake numbered on its cells, no other cell
    // numbered or framed, nothing named but by the line; Escape hides it
    // and leaves the review open.
    press(game, QKeySequence(Qt::Key_L));
    QTRY_VERIFY(game.form1()->session().lineShown());
    const engine::PerfectLine& line = game.form1()->session().coach()->line().shown()->line;
    for (int k = 1; k <= kCells; ++k) {
        const auto at = std::find(line.moves.begin(), line.moves.end(), k);
        const int number = at == line.moves.end() ? 0 : int(at - line.moves.begin()) + 1;
        QCOMPARE(static_cast<FocusButton*>(game.cell(k))->lineMove(), number);
        QVERIFY(!static_cast<FocusButton*>(game.cell(k))->value());
        QVERIFY(!static_cast<FocusButton*>(game.cell(k))->named());
    }
    QVERIFY(game.find<QLabel>("lblWinner")->text().startsWith(QStringLiteral("After cell 28, ")));
    press(game, QKeySequence(Qt::Key_Escape));
    QVERIFY(!game.form1()->session().lineShown());
    QVERIFY(game.form1()->session().reviewing());
    for (int k = 1; k <= kCells; ++k)
        QCOMPARE(static_cast<FocusButton*>(game.cell(k))->lineMove(), 0);
    // The line instead, from the step before: its closing line framed.
    press(game, QKeySequence(Qt::Key_L));
    QTRY_VERIFY(game.form1()->session().lineShown());
    press(game, QKeySequence(Qt::Key_L));
    QTRY_VERIFY(game.form1()->session().lineShown() && game.form1()->session().coach()->line().shown()->from.instead);
    const engine::PerfectLine& instead = game.form1()->session().coach()->line().shown()->line;
    QVERIFY(instead.closing);
    for (int k : *instead.closing)
        QVERIFY(static_cast<FocusButton*>(game.cell(k))->inLine() && static_cast<MarkLabel*>(game.mark(k))->inLine());
    press(game, QKeySequence(Qt::Key_L));
    QVERIFY(!game.form1()->session().lineShown());
    QCOMPARE(game.form1()->session().coach()->reviewStep(), 5);
    for (int k = 1; k <= kCells; ++k)
        QVERIFY(!static_cast<FocusButton*>(game.cell(k))->inLine() && !static_cast<MarkLabel*>(game.mark(k))->inLine());
    press(game, QKeySequence(Qt::Key_T));
    QTRY_VERIFY(game.form1()->session().trying());
    QCOMPARE(marksOn(game), 4);
    QCOMPARE(game.find<QLabel>("lblPlayers_1")->text(), QStringLiteral("O  Computer"));
    QCOMPARE(game.find<QLabel>("lblWinner")->text(),
             QStringLiteral("Mistake 1 of 4, move 5: find the move that keeps the win. Escape leaves"));
    QVERIFY(game.cell(28)->isVisible());
    // The cell a line names is ringed on either face, as long as the line
    // stands: the try's missed move, then the review's better one.
    const auto named = [&](int k) {
        return static_cast<FocusButton*>(game.cell(k))->named() && static_cast<MarkLabel*>(game.mark(k))->named();
    };
    const auto namedCount = [&] {
        int n = 0;
        for (int k = 1; k <= kCells; ++k)
            n += static_cast<FocusButton*>(game.cell(k))->named() + static_cast<MarkLabel*>(game.mark(k))->named();
        return n;
    };
    QCOMPARE(namedCount(), 0);
    game.clickAt(cellCentre(28));
    QTRY_COMPARE(game.find<QLabel>("lblWinner")->text(), QStringLiteral("Missed: cell 17 won in 2. T: the next mistake"));
    QVERIFY(named(17));
    QCOMPARE(namedCount(), 2);
    press(game, QKeySequence(Qt::Key_Escape));
    QVERIFY(!game.form1()->session().trying());
    QTRY_VERIFY(game.form1()->session().reviewing());
    QCOMPARE(game.form1()->session().coach()->reviewStep(), 5);
    QVERIFY(static_cast<MarkLabel*>(game.mark(28))->marked());
    QVERIFY(game.find<QLabel>("lblWinner")->text().contains(QStringLiteral("(cell 17 won in 2)")));
    QVERIFY(named(17));
    QCOMPARE(namedCount(), 2);
    press(game, QKeySequence(Qt::Key_Escape));
    QCOMPARE(shownState(game), round);
    QCOMPARE(namedCount(), 0);
}

// Both windows are windows to a screen reader, with their titles; the start
// button carries the rules; nothing hidden is left without a name.
void WindowsTest::windowsAreWindowsWithNothingHiddenUnnamed()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.play({1, 2});
    QTest::mouseClick(game.find<QPushButton>("cmdReset"), Qt::LeftButton);  // hidden: nothing happens
    for (QWidget* w : {static_cast<QWidget*>(game.start.get()), static_cast<QWidget*>(game.form1())}) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tessarind"));
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            QVERIFY(child);
            QCOMPARE(window->indexOfChild(child), i);
            if (child->state().invisible)
                QVERIFY2(!child->text(QAccessible::Name).isEmpty(), qPrintable(child->object()->objectName()));
        }
    }
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(game.start->findChild<QPushButton*>("cmdStart"));
    const QString rules = start->text(QAccessible::Description);
    for (const QString& part : {QStringLiteral("To win:"), QStringLiteral("4 in a row within a \"pizza slice\""),
                                QStringLiteral("4 in a row within a concentric circle"), QStringLiteral("spiral"),
                                Form2::bugsText()})
        QVERIFY2(rules.contains(part), qPrintable(rules));
    // Played cells show their mark's name; once a new round hides them, only
    // the cell's.
    QCOMPARE(QAccessible::queryAccessibleInterface(game.mark(1))->text(QAccessible::Name),
             QStringLiteral("X, cell 1, ring 1, spoke 1"));
}

void WindowsTest::boardComesUpExplained()
{
    Game game({"Ann", "Bob"}, {kPlayer2Begins});
    game.begin();
    QVERIFY(game.cell(1)->hasFocus());
    // The turn first, then how the cells are named; the next round tells
    // the turn alone.
    const QString first = QAccessible::queryAccessibleInterface(game.cell(1))->text(QAccessible::Description);
    QCOMPARE(first, QStringLiteral("Ann plays O, Bob plays X. Turn: Bob, X. ") + boardExplanation());
    for (const char* fact : {"Ring 1 is the rim", "ring 4 the centre", "Spoke 1 is just right of straight up",
                             "clockwise"})
        QVERIFY(first.contains(QLatin1String(fact)));
    game.play(tessarind::testing::kSpokeWinForX);
    QTest::keyClick(game.find<QPushButton>("cmdReset"), Qt::Key_Space);
    QVERIFY(game.cell(1)->hasFocus());
    const QString next = QAccessible::queryAccessibleInterface(game.cell(1))->text(QAccessible::Description);
    QVERIFY2(!next.contains(QLatin1String("Ring 1 is the rim")), qPrintable(next));
}

void WindowsTest::returnPressesTheFocusedButton()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.cell(5)->setFocus();
    QTest::keyClick(game.cell(5), Qt::Key_Return);
    QCOMPARE(game.mark(5)->text(), QStringLiteral("X"));
    game.cell(6)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(int(game.form1()->match().moveCount()), 2);
    QSignalSpy quit(game.form1(), &Form1::quitRequested);
    auto* cmdQuit = game.find<QPushButton>("cmdQuit");
    cmdQuit->setFocus();
    QTest::keyClick(cmdQuit, Qt::Key_Return);
    QCOMPARE(quit.count(), 1);
}

namespace {

// Each widget that takes the focus, with what its accessible object says at
// that moment: what a screen reader announces on a focus change.
class FocusLog : public QObject {
public:
    QStringList heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                heard << a->text(QAccessible::Name) + QLatin1Char('|') + a->text(QAccessible::Description);
            }
        return false;
    }
};

} // namespace

void WindowsTest::screenReaderHearsTheTurnAndTheResult()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.form1()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(game.form1()));

    // After a move the focus stays on the cell, which says its mark and
    // whose turn it is with their mark.
    game.cell(25)->setFocus();
    QTest::keyClick(game.cell(25), Qt::Key_Space);
    QWidget* focused = QApplication::focusWidget();
    QCOMPARE(focused, game.mark(25));
    QCOMPARE(QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name),
             QStringLiteral("X, cell 25, ring 4, spoke 1. Turn: Bob, O"));

    // The winning move: the focus goes straight to "PLAY AGAIN", which
    // carries the result, and to no cell on the way.
    for (int k : {2, 17, 3, 9, 4}) {
        game.cell(k)->setFocus();
        QTest::keyClick(game.cell(k), Qt::Key_Space);
    }
    game.cell(1)->setFocus();
    FocusLog log;
    qApp->installEventFilter(&log);
    QTest::keyClick(game.cell(1), Qt::Key_Space);
    qApp->removeEventFilter(&log);
    auto* again = game.find<QPushButton>("cmdReset");
    QVERIFY(again->hasFocus());
    QCOMPARE(log.heard, QStringList{QStringLiteral(
        "PLAY AGAIN|X, cell 1, ring 1, spoke 1. Ann wins with a spoke line: cells 1, 9, 17, 25")});

    // One Space plays again: the first cell, telling the new round's marks.
    QTest::keyClick(again, Qt::Key_Space);
    QCOMPARE(int(game.form1()->match().moveCount()), 0);
    QVERIFY(game.cell(1)->hasFocus());
    QCOMPARE(QAccessible::queryAccessibleInterface(game.cell(1))->text(QAccessible::Description),
             QStringLiteral("Ann plays X, Bob plays O. Turn: Ann, X"));
}

void WindowsTest::startWindowReadsInVisualOrder()
{
    Game game({}, {kPlayer1Begins});
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(game.start.get());
    QStringList texts;
    for (int i = 0; i < window->childCount(); ++i)
        texts << window->child(i)->text(QAccessible::Name);
    const auto at = [&](const char* t) { return texts.indexOf(QString::fromUtf8(t)); };
    QVERIFY(at("To win:") >= 0);
    QVERIFY(at("To win:") < at("4 in a row within a \"pizza slice\""));
    QVERIFY(at("4 in a row within a \"pizza slice\"") < at("4 in a row within a concentric circle"));
}

void WindowsTest::windowsCarryTheGameIcon()
{
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    for (QWidget* w : {static_cast<QWidget*>(game.start.get()), static_cast<QWidget*>(game.form1())}) {
        const QIcon icon = w->windowIcon();
        QVERIFY(!icon.isNull());
        // The board's cyan is in it, whichever icon it is.
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.pixelColor(39, 15).rgb() & 0xFFFFFF, QColor(0, 255, 255).rgb() & 0xFFFFFF);
    }
}

// At 16 to 24 pixels the icon must still show a board: a dark rim, clear
// cyan inside it, and a red and a blue mark of a few pixels each.
void WindowsTest::smallIconsShowTheBoard_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("installed");
    for (int side : {16, 22, 24, 32}) {
        QTest::addRow("window %d", side) << side << false;
        QTest::addRow("installed %d", side) << side << true;
    }
}

void WindowsTest::smallIconsShowTheBoard()
{
    QFETCH(int, side);
    QFETCH(bool, installed);
    const QImage image = installed
        ? QImage(QStringLiteral(TESSARIND_ICON_DIR "/%1x%1/tessarind.png").arg(side))
        : tessarind::ui::gameIcon().pixmap(side, side).toImage();
    QCOMPARE(image.size(), QSize(side, side));
    int dark = 0, cyan = 0, red = 0, blue = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            dark += c.red() < 60 && c.green() < 60 && c.blue() < 60;
            cyan += c.red() < 60 && c.green() > 200 && c.blue() > 200;
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    QVERIFY2(dark >= 2 * side, qPrintable(QStringLiteral("dark %1").arg(dark)));
    QVERIFY2(cyan >= side, qPrintable(QStringLiteral("cyan %1").arg(cyan)));
    QVERIFY2(red >= 5 && blue >= 5, qPrintable(QStringLiteral("red %1 blue %2").arg(red).arg(blue)));
    // The rim is what is drawn nearest each edge's middle.
    const int mid = side / 2;
    for (const QPoint& p : {QPoint(0, mid), QPoint(side - 1, mid), QPoint(mid, 0), QPoint(mid, side - 1)})
        QVERIFY2(image.pixelColor(p).lightness() < 80 && image.pixelColor(p).alpha() > 150,
                 qPrintable(QStringLiteral("rim at %1,%2").arg(p.x()).arg(p.y())));
}

// The full figure's marks lie inside cells: no red or blue pixel on or next
// to a ring or a spoke of the board.
void WindowsTest::largeIconsMarksSitInCells()
{
    const QImage image(QStringLiteral(TESSARIND_ICON_DIR "/256x256/tessarind.png"));
    QCOMPARE(image.size(), QSize(256, 256));
    int marks = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
            const bool blue = c.blue() > 200 && c.red() < 80 && c.green() < 80;
            if (!red && !blue)
                continue;
            ++marks;
            const double dx = x + 0.5 - 128, dy = 128 - (y + 0.5);
            const double r = std::hypot(dx, dy);
            for (double ring : {26.0, 54.0, 89.0, 124.0})
                QVERIFY2(std::abs(r - ring) > 4, qPrintable(QStringLiteral("mark on ring %1 at %2,%3").arg(ring).arg(x).arg(y)));
            for (double spoke : {0.0, 45.0, 90.0, 135.0}) {
                const double a = spoke * M_PI / 180;
                QVERIFY2(std::abs(-std::sin(a) * dx + std::cos(a) * dy) > 4,
                         qPrintable(QStringLiteral("mark on spoke %1 at %2,%3").arg(spoke).arg(x).arg(y)));
            }
        }
    QVERIFY2(marks > 500, qPrintable(QString::number(marks)));
}

void WindowsTest::textsStayReadableUnderAnyTheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QPalette dark;
    for (auto [role, colour] : {std::pair{QPalette::Window, QColor(53, 53, 53)},
                                {QPalette::WindowText, QColor(Qt::white)}, {QPalette::Base, QColor(35, 35, 35)},
                                {QPalette::Text, QColor(Qt::white)}, {QPalette::Button, QColor(53, 53, 53)},
                                {QPalette::ButtonText, QColor(Qt::white)}, {QPalette::Light, QColor(90, 90, 90)},
                                {QPalette::Dark, QColor(20, 20, 20)}})
        dark.setColor(role, colour);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    QPalette highContrast;
    for (auto [role, colour] : {std::pair{QPalette::Window, QColor(Qt::black)},
                                {QPalette::WindowText, QColor(Qt::yellow)}, {QPalette::Base, QColor(Qt::black)},
                                {QPalette::Text, QColor(Qt::white)}, {QPalette::Button, QColor(Qt::black)},
                                {QPalette::ButtonText, QColor(Qt::white)}})
        highContrast.setColor(role, colour);
    QTest::newRow("dark") << dark;
    QTest::newRow("high contrast") << highContrast;
}

// A theme's palette, set before the windows are made, leaves every text of
// both windows readable against what lies behind it: at least 4.5 to 1. The
// two exceptions are the design's own colours: the red and blue marks, and
// the player and winner lines in the players' red and blue.
void WindowsTest::textsStayReadableUnderAnyTheme()
{
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Game game({"Ann", "Bob"}, {kPlayer1Begins});
    game.begin();
    game.play(tessarind::testing::kSpokeWinForX);
    QVERIFY(game.find<QPushButton>("cmdReset")->isVisible());

    const QColor red(255, 0, 0), blue(0, 0, 255);
    int checked = 0;
    for (QWidget* window : {static_cast<QWidget*>(game.start.get()), static_cast<QWidget*>(game.form1())}) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            auto* label = qobject_cast<QLabel*>(w);
            const auto* button = qobject_cast<QPushButton*>(w);
            const QString text = label ? label->text() : button ? button->text() : QString();
            if (!w->isVisible() || text.isEmpty())
                continue;
            const QString what = window->objectName() + QLatin1Char('.') + w->objectName();
            if (label) {
                // Every state a label can be seen in: the start window is
                // disabled through the game.
                for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                    const QColor ink = label->palette().color(group, label->foregroundRole());
                    const QColor ground = label->palette().color(group, label->backgroundRole());
                    QCOMPARE(ground, QColor(0, 255, 255));
                    const bool designColour = (ink == red || ink == blue)
                        && (w->objectName().startsWith(QLatin1String("lbl_"))
                            || w->objectName().startsWith(QLatin1String("lblPlayers_"))
                            || w->objectName() == QLatin1String("lblWinner"));
                    if (!designColour)
                        QVERIFY2(contrast(ink, ground) >= 4.5,
                                 qPrintable(QStringLiteral("%1: %2 on %3").arg(what, ink.name(), ground.name())));
                }
                // What is painted follows the palette: the darkest pixel drawn
                // stands out from the cyan as well.
                if (label->palette().color(label->foregroundRole()) == QColor(Qt::black)) {
                    const QImage image = label->grab().toImage();
                    QColor darkest(Qt::white);
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x)
                            if (qGray(image.pixel(x, y)) < qGray(darkest.rgb()))
                                darkest = image.pixelColor(x, y);
                    QVERIFY2(contrast(darkest, QColor(0, 255, 255)) >= 4.5, qPrintable(what));
                }
            } else if (button->isEnabled()) {
                // A disabled button is exempt, as an inactive control is.
                for (auto group : {QPalette::Active, QPalette::Inactive}) {
                    const QColor ink = button->palette().color(group, QPalette::ButtonText);
                    const QColor face = button->palette().color(group, QPalette::Button);
                    QVERIFY2(contrast(ink, face) >= 4.5,
                             qPrintable(QStringLiteral("%1: %2 on %3").arg(what, ink.name(), face.name())));
                }
            }
            ++checked;
        }
    }
    // The start window's five texts and button, and the game window's turn,
    // players, winner, seven marks, PLAY AGAIN and QUIT.
    QCOMPARE(checked, 6 + 1 + 2 + 1 + 7 + 2);
}

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
