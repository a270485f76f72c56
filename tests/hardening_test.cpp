// The windows under hostile names, every input in every state, and long play.
#include "form1.h"
#include "form2.h"
#include "match_helpers.h"
#include "positions.h"
#include "round_observer.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QAccessible>
#include <QElapsedTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <fstream>
#include <memory>
#include <random>

using namespace tessarind;
using namespace tessarind::ui;

namespace {

using tessarind::testing::kPlayer1Begins;
using tessarind::testing::kDrawnRound;
using tessarind::testing::kSpokeWinForX;
using tessarind::testing::residentKiB;


// Answers the real name prompts as they open: pastes the text into the
// dialog's field and presses Return, or presses Escape for a null text.
class PromptAnswerer : public QObject {
public:
    // Must exist before the click that opens a prompt: the prompts run while that click is still
    // being handled, so only a timer firing inside their event loop can answer them. Answers are
    // used in the order in which prompts appear.
    explicit PromptAnswerer(QStringList answers, std::function<void()> whileOpen = {})
        : answers_(std::move(answers)), whileOpen_(std::move(whileOpen))
    {
        // Connecting by member pointer works without Q_OBJECT in this class.
        connect(&timer_, &QTimer::timeout, this, &PromptAnswerer::poll);
        timer_.start(5);
    }
    // One "title|label" entry per prompt seen. Its size also selects the answer, so the entry has
    // to be added before the answer is looked up.
    QStringList messages;

private:
    void poll()
    {
        // Most ticks find no prompt, one not yet visible, or the one already answered but not yet
        // closed. Without the last_ test, that last one would be answered twice and use up the
        // next name.
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_ || !dialog->isVisible())
            return;
        // Set before whileOpen_ runs: if the callback processes events, a nested poll() sees the
        // same dialog and returns.
        last_ = dialog;
        messages << dialog->windowTitle() + QLatin1Char('|') + dialog->labelText();
        if (whileOpen_)
            whileOpen_();
        auto* field = dialog->findChild<QLineEdit*>();
        // The first prompt has messages.size() 1 and takes answer 0. Past the end of the list
        // value() yields a null string, so a surplus prompt is escaped rather than left open. An
        // empty but non-null answer is still entered with Return.
        const QString answer = answers_.value(messages.size() - 1);
        if (answer.isNull()) {
            QTest::keyClick(field, Qt::Key_Escape);
        } else {
            // insert() puts the whole text in at once, replacing any selection, which keeps a name
            // of 100000 characters from costing 100000 key events.
            field->insert(answer);
            QTest::keyClick(field, Qt::Key_Return);
        }
    }

    QStringList answers_;
    std::function<void()> whileOpen_;
    QTimer timer_;
    // Becomes null when the dialog is destroyed, so a later dialog allocated at the same address
    // is not mistaken for one already answered.
    QPointer<QInputDialog> last_;
};

struct Session {
    std::unique_ptr<Form2> start;
    testing::RoundObserver observer;

    // The coin is captured by value in both lambdas because the start window calls the factory
    // later, after this constructor has returned. A constant coin makes each run begin the same
    // way.
    explicit Session(double coin = kPlayer1Begins)
    {
        start = std::make_unique<Form2>([coin] {
            return std::make_unique<Form1>(askName, [coin] { return coin; });
        });
        start->show();
    }
    Form1* game() const { return start->gameWindow(); }
    const Match& match() const { return game()->match(); }
    template <class T> T* find(const QString& name) const
    {
        // Yields null for an unknown name, and the helpers below dereference the result unchecked.
        // Searching direct children only also fits centre(), which treats a widget's geometry as
        // window coordinates.
        return game()->findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }
    QPushButton* cell(int k) const { return find<QPushButton>(QStringLiteral("cmdPlay_%1").arg(k)); }
    QLabel* mark(int k) const { return find<QLabel>(QStringLiteral("lbl_%1").arg(k)); }
    // geometry() is relative to the parent, here the game window, so the point can go straight to
    // click(). A hidden button keeps its geometry, which lets tests click on cells already played.
    QPoint centre(int k) const { return cell(k)->geometry().center(); }

    // Needs a live PromptAnswerer. The game window must exist and be exposed before clicks can be
    // sent to it, and the observer must see the fresh round before the first move.
    void begin()
    {
        QTest::mouseClick(start->findChild<QPushButton*>(QStringLiteral("cmdStart")), Qt::LeftButton);
        QVERIFY(game());
        QVERIFY(QTest::qWaitForWindowExposed(game()));
        observer.roundStarted(match());
    }
    // Sent to the window rather than to a button, so Qt's own hit testing picks the receiver. A
    // click on a played cell therefore reaches whatever is visible there, as a user's click would.
    void click(QPoint where) const
    {
        QTest::mouseClick(game()->windowHandle(), Qt::LeftButton, {}, where);
    }
    // The observer is asked after each move, so a sequence stops at the first bad move and not at
    // its end. The cells must be free and the round open.
    void play(const std::vector<int>& cells)
    {
        for (int k : cells) {
            click(centre(k));
            QCOMPARE(observer.afterMove(match(), k), std::string());
        }
    }
    // The widgets show what the match holds.
    void checkWidgets() const
    {
        // isVisible() is true only if the window itself is shown, so this can be used only after
        // begin().
        const OutputSlots& out = match().output();
        int shown = 0;
        for (int k = 1; k <= kCells; ++k) {
            QCOMPARE(cell(k)->isVisible(), out.cells[k].buttonVisible);
            // A played cell's button is disabled as well as hidden.
            QCOMPARE(cell(k)->isEnabled(), out.cells[k].buttonEnabled && out.cells[k].buttonVisible);
            QCOMPARE(mark(k)->isVisible(), out.cells[k].labelVisible);
            if (mark(k)->isVisible()) {
                ++shown;
                QCOMPARE(mark(k)->text().toStdString(), match().board()[k]);
            }
        }
        // Ties the marks to the move count: after the moves 25, 2, 17 exactly three labels may be
        // visible.
        QCOMPARE(shown, int(match().moveCount()));
        QCOMPARE(find<QPushButton>("cmdReset")->isVisible(), out.cmdResetVisible);
        QCOMPARE(find<QLabel>("lblWinner")->text().toStdString(), out.lblWinner.text);
        QCOMPARE(find<QLabel>("lblTurn")->text().toStdString(), out.lblTurn);
    }
};

} // namespace

// Lets lists of moves be stored in a test table by addColumn() and read back by QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

class HardeningTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data, which fills a table; the test
    // then runs once per row.
    void hostileNamesAreShownLiterally_data();
    void hostileNamesAreShownLiterally();
    void everyInputInEveryState_data();
    void everyInputInEveryState();
    void windowsTakeNoInputWhileAPromptIsOpen();
    void tenThousandRoundsStayFlat();
};

void HardeningTest::hostileNamesAreShownLiterally_data()
{
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    // With no blank there is nowhere to wrap the line, so a label that grew with its text would
    // show it here.
    const QString longWord(100000, QLatin1Char('W'));
    QString longWords;
    // Eight characters are added per turn, so the loop ends after 12500 turns at exactly 100000
    // characters, as long as longWord but with places to wrap.
    while (longWords.size() < 100000)
        longWords += QStringLiteral("Ann Bob ");
    QTest::newRow("bold markup") << "<b>Ann</b>" << "Bob";
    QTest::newRow("image markup") << "<img src=/etc/passwd>" << "<img src=x>";
    QTest::newRow("link markup") << "<a href=x>x</a>" << "Bob";
    QTest::newRow("entity") << "&amp;" << "&lt;b&gt;";
    QTest::newRow("100000 characters, no blanks") << longWord << "Bob";
    QTest::newRow("100000 characters with blanks") << longWords << longWord;
    QTest::newRow("right to left") << QStringLiteral("שלום") << QStringLiteral("مرحبا بك");
    QTest::newRow("combining marks") << QStringLiteral("e\u0301\u0302\u0303\u0304") << QStringLiteral("Z\u0336\u0337");
    QTest::newRow("emoji") << QStringLiteral("😀👍🏽") << QStringLiteral("🇩🇪👨‍👩‍👧");
    QTest::newRow("single blank") << " " << "Bob";
    QTest::newRow("only blanks") << "     " << "  ";
    QTest::newRow("tab and control characters") << "Ann\tBob" << QStringLiteral("Bell\x07") + QChar(0x1b) + "[31m";
    QTest::newRow("case differs") << "Ann" << "ann";
    QTest::newRow("defaults typed on purpose") << "Martha" << "George";
    QTest::newRow("equal names") << "Ann" << "Ann";
}

void HardeningTest::hostileNamesAreShownLiterally()
{
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    Session s;
    PromptAnswerer answers({name1, name2});
    const QSize startSize = s.start->size();
    s.begin();
    QCOMPARE(answers.messages.size(), 2);
    const QString typed1 = QString::fromStdString(s.match().player1Name());
    const QString typed2 = QString::fromStdString(s.match().player2Name());
    // The names must survive the trip through the prompt and UTF-8 storage unaltered: " " is not
    // trimmed, 100000 characters are not cut and combining marks are not normalised. The label
    // checks below build on this.
    QCOMPARE(typed1, name1);
    QCOMPARE(typed2, name2);

    Form1* game = s.game();
    // Geometry before play, keyed by object name for the comparison at the end. Widgets sharing a
    // name would overwrite each other's entry, so names need to be unique.
    QMap<QString, QRect> boxes;
    for (QWidget* w : game->findChildren<QWidget*>())
        boxes[w->objectName()] = w->geometry();

    QCOMPARE(s.find<QLabel>("lblTurn")->text(), "Turn: " + typed1);
    QCOMPARE(s.find<QLabel>("lblPlayers_0")->text(), "X  " + typed1);
    QCOMPARE(s.find<QLabel>("lblPlayers_1")->text(), "O  " + typed2);
    s.play(kSpokeWinForX);
    QCOMPARE(s.find<QLabel>("lblWinner")->text(), typed1 + " wins with 4 in a row");
    // The turn text moves on even when the round is won: X has just won, yet the label names
    // player 2.
    QCOMPARE(s.find<QLabel>("lblTurn")->text(), "Turn: " + typed2);
    // Under Qt's default AutoText a name such as "<b>Ann</b>" would be rendered as bold text
    // instead of being shown as typed.
    for (QLabel* label : game->findChildren<QLabel*>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // Painting the texts neither fails nor moves or grows anything.
    QVERIFY(!game->grab().isNull());
    QCOMPARE(game->size(), QSize(792, 566));
    QCOMPARE(s.start->size(), startSize);
    for (QWidget* w : game->findChildren<QWidget*>())
        QCOMPARE(w->geometry(), boxes[w->objectName()]);
    s.checkWidgets();
}

void HardeningTest::everyInputInEveryState_data()
{
    // Each row is the position from which the inputs start. In the won and full rows no cell may
    // accept a move until a new round begins.
    QTest::addColumn<std::vector<int>>("moves");
    QTest::newRow("open") << std::vector<int>{25, 2, 17};
    QTest::newRow("won") << kSpokeWinForX;
    QTest::newRow("full") << kDrawnRound;
}

void HardeningTest::everyInputInEveryState()
{
    QFETCH(std::vector<int>, moves);
    Session s(0.1);
    PromptAnswerer answers({"Ann", "Bob"});
    s.begin();
    s.play(moves);

    // Applies one input, then checks that the round is still consistent:
    // a move only where a free, enabled cell was pressed, nothing else changed.
    const auto apply = [&](const QString& what, const std::function<void()>& input) {
        const int before = s.match().moveCount();
        const RoundState stateBefore = s.match().state();
        // Held by value, since it is compared with the board after the input to find the cell that
        // was filled.
        const Board board = s.match().board();
        input();
        const int after = s.match().moveCount();
        std::string problem;
        // The move count sorts the outcomes: the same count means nothing may have changed, 0
        // means a new round, and anything else must be exactly one more. A double click that
        // played two cells, say from 3 to 5, fails here.
        if (after == before) {
            problem = s.observer.unchanged(s.match());
        } else if (after == 0) {
            s.observer.roundStarted(s.match());  // PLAY AGAIN by key
        } else {
            QVERIFY2(stateBefore == RoundState::Open && after == before + 1,
                     qPrintable(what + ": a move in a round that takes none"));
            int played = 0;
            for (int k = 1; k <= kCells; ++k)
                if (board[k].empty() && !s.match().board()[k].empty())
                    played = k;
            problem = s.observer.afterMove(s.match(), played);
        }
        QVERIFY2(problem.empty(), qPrintable(what + ": " + QString::fromStdString(problem)));
        s.checkWidgets();
    };

    QWindow* window = s.game()->windowHandle();
    // In the open row this sweep plays the free cells as it goes, until the round is won or full;
    // the remaining clicks then meet a closed round.
    for (int k = 1; k <= kCells; ++k) {
        apply(QStringLiteral("click on cell %1").arg(k), [&] { s.click(s.centre(k)); });
        apply(QStringLiteral("double click on cell %1").arg(k), [&] {
            QTest::mouseDClick(window, Qt::LeftButton, {}, s.centre(k));
        });
        // The extra click follows a double click on the same spot, where the button may have just
        // given way to its mark.
        apply(QStringLiteral("triple click on cell %1").arg(k), [&] {
            QTest::mouseDClick(window, Qt::LeftButton, {}, s.centre(k));
            s.click(s.centre(k));
        });
    }
    // A screen reader's press: the control's accessible action, which clicks
    // once the button has shown itself down for a moment.
    const auto pressAccessibly = [&](QAbstractButton* button) {
        // The action goes to the button itself, bypassing hit testing, so it also tries buttons
        // that are hidden or disabled.
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        // The click comes only when the button is released, so apply() would compare too early
        // without this wait. A button that ignores the press is not down, and the wait ends at
        // once.
        QTRY_VERIFY(!button->isDown());
    };
    for (int k = 1; k <= kCells; ++k)
        apply(QStringLiteral("accessible press on cell %1").arg(k), [&] { pressAccessibly(s.cell(k)); });
    apply("accessible press on PLAY AGAIN", [&] { pressAccessibly(s.find<QPushButton>("cmdReset")); });
    for (QLabel* label : s.game()->findChildren<QLabel*>())
        if (label->isVisible())
            apply("click on " + label->objectName(),
                  [&] { s.click(label->geometry().topLeft() + QPoint(2, 2)); });
    // Space comes twice because Tab in between moves the focus, so the second one can press a
    // different control.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space}) {
        apply(QStringLiteral("key %1 on the focused button").arg(key), [&] {
            QWidget* focus = QApplication::focusWidget();
            if (focus && focus->objectName() != QLatin1String("cmdQuit"))
                QTest::keyClick(focus, key);
            else
                QTest::keyClick(window, key);
        });
    }
    // Created just before the close request, so it counts only signals raised from here on.
    // Synchronous delivery makes sure the request has been handled before apply() looks at the
    // result.
    QSignalSpy quit(s.start.get(), &Form2::quitRequested);
    apply("close request to the start window", [&] {
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            s.start->windowHandle());
    });
    QVERIFY(s.start->isVisible());
    QVERIFY(!s.start->isEnabled());
    QCOMPARE(quit.count(), 0);
}

void HardeningTest::windowsTakeNoInputWhileAPromptIsOpen()
{
    Session s;
    int blockedChecks = 0;
    // Runs once per prompt, from within poll(), while the prompt is still waiting for its answer.
    PromptAnswerer answers({"Ann", "Bob"}, [&] {
        Form2* start = s.start.get();
        QWindow* window = start->windowHandle();
        auto* cmdStart = start->findChild<QPushButton*>("cmdStart");
        QTest::mouseClick(window, Qt::LeftButton, {}, cmdStart->geometry().center());
        QTest::keyClick(window, Qt::Key_Space);
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
        // On failure this leaves the callback before the counter is raised, so the final count of
        // 2 also shows that both prompts passed.
        QVERIFY(start->isVisible());
        ++blockedChecks;
    });
    s.begin();
    QCOMPARE(blockedChecks, 2);
    // The exact list matters: had a click on cmdStart got through, further prompts could appear in
    // it.
    QCOMPARE(answers.messages, (QStringList{"Tessarind|Player 1, what is your name?",
                                            "Tessarind|Player 2, what is your name?"}));
    QVERIFY(s.start->isVisible());
    QVERIFY(!s.start->isEnabled());
    QCOMPARE(s.match().player1Name(), "Ann");
}

// Rounds of the long soak. Every move of every round is checked and the
// widget count compared at the end; the memory figure needs the full count
// to show a slow leak. Under the sanitizers, which catch a leak or a stale
// widget at its first occurrence and skip the memory figure, a tenth does.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSoakRounds = 1000;
#else
constexpr int kSoakRounds = 10000;
#endif
// The soak's own limit, well inside the test function's: past it the soak
// stops and says how far it got, instead of being killed by the watchdog.
constexpr qint64 kSoakBudgetMs = 400000;

void HardeningTest::tenThousandRoundsStayFlat()
{
    Session s;
    PromptAnswerer answers({"Ann", "Bob"});
    s.begin();
    // Counts all QObjects below the game window, not just widgets, so leftover timers or other
    // helpers would show too.
    const int widgets = s.game()->findChildren<QObject*>().size();
    // A fixed seed with plain modulo gives the same games on every platform, which the standard
    // distributions do not promise. A failure in a given round can thus be repeated.
    std::mt19937 gen(7);
    long after100 = 0;
    const long atStart = residentKiB();
    // Looked up once for all rounds, which requires that a new round reuses the button instead of
    // replacing it.
    QPushButton* reset = s.find<QPushButton>("cmdReset");
    // Fewer rounds only where every instruction is watched, as under memcheck.
    const int rounds = qEnvironmentVariableIntValue("TESSARIND_LONG_PLAY_ROUNDS") > 100
        ? qEnvironmentVariableIntValue("TESSARIND_LONG_PLAY_ROUNDS")
        : kSoakRounds;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= rounds; ++round) {
        while (s.match().state() == RoundState::Open) {
            std::vector<int> free;
            // A visible button marks a free cell. An open round must have at least one, or the
            // modulo below would divide by zero.
            for (int k = 1; k <= kCells; ++k)
                if (s.cell(k)->isVisible())
                    free.push_back(k);
            const int k = free[gen() % free.size()];
            s.click(s.centre(k));
            const std::string problem = s.observer.afterMove(s.match(), k);
            QVERIFY2(problem.empty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(problem.c_str())));
        }
        QTest::mouseClick(reset, Qt::LeftButton);
        s.observer.roundStarted(s.match());
        // The baseline is taken after a warm-up, so that caches filled in early rounds do not
        // count as growth. The round count must exceed 100 for this to be set, which is why
        // smaller values from the environment are ignored.
        if (round == 100)
            after100 = residentKiB();
        if (round % 1000 == 0)
            qInfo("%d of %d rounds after %.1f s", round, rounds, clock.elapsed() / 1000.0);
        // Checked between rounds, so a round is always finished first. The budget of 400 s for
        // 10000 rounds allows 40 ms per round on average.
        QVERIFY2(clock.elapsed() < kSoakBudgetMs,
                 qPrintable(QStringLiteral("over the soak's %1 s: stopped after round %2 of %3")
                                .arg(kSoakBudgetMs / 1000).arg(round).arg(rounds)));
    }
    const long atEnd = residentKiB();
    qInfo("resident memory: %ld KiB at the start, %ld KiB after 100 rounds, %ld KiB after %d",
          atStart, after100, atEnd, rounds);
    // Stands before the skip below, so the object count is compared under AddressSanitizer as
    // well.
    QCOMPARE(s.game()->findChildren<QObject*>().size(), widgets);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's quarantine keeps freed memory resident");
#endif
    // With 10000 rounds, 9900 lie between the two samples, so a steady leak of about 106 bytes per
    // round is enough to reach 1024 KiB. With far fewer rounds the same limit notices only larger
    // leaks.
    QVERIFY2(atEnd - after100 < 1024, "resident memory grew by a MiB or more");
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(HardeningTest)
#include "hardening_test.moc"
