#include "accessibility.h"

#include <algorithm>
#include <array>

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QWidget>

namespace tessarind::ui {
namespace {

// A top-level window of the game: the window role (a plain widget would be
// a "filler"), with the templates of the cells left out of its children.
class GameWindowAccessible : public QAccessibleWidget {
public:
    explicit GameWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> children;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow())
                continue;
            const QString name = w->objectName();
            if (name == QLatin1String("cmdPlay_0") || name == QLatin1String("lbl_0"))
                continue;
            children << w;
        }
        return children;
    }
};

// The application: Qt leaves open menus out of its children, although they
// name it as their parent; a screen reader then takes a menu for a leftover
// and says nothing of where its entries are. Open menus are listed last.
class GameApplicationAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(openMenus().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = openMenus();
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows])
                                              : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        const int menu = int(openMenus().indexOf(qobject_cast<QMenu*>(child->object())));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + menu;
    }

private:
    static QList<QMenu*> openMenus()
    {
        QList<QMenu*> menus;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                menus << menu;
        return menus;
    }
};

QAccessibleInterface* gameWindowFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("QApplication"))
        return new GameApplicationAccessible;
    if (key == QLatin1String("tessarind::ui::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (key != QLatin1String("tessarind::ui::Form1") && key != QLatin1String("tessarind::ui::Form2"))
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow() ? new GameWindowAccessible(widget) : nullptr;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

void installAccessibility()
{
    static const bool done = [] {
        QAccessible::installFactory(gameWindowFactory);
        return true;
    }();
    (void)done;
}

QString accessibleTurn(const Match& match)
{
    if (match.state() != RoundState::Open)
        return {};
    const std::string& mark = match.currentPlayerNumber() == 1 ? match.player1Mark() : match.player2Mark();
    return q(kTurnPrefix + match.currentPlayer() + ", " + mark);
}

QString accessibleMarks(const Match& match)
{
    return QStringLiteral("%1 plays %2, %3 plays %4.")
        .arg(q(match.player1Name()), q(match.player1Mark()), q(match.player2Name()), q(match.player2Mark()));
}

QString accessibleResult(const Match& match)
{
    const Line* line = match.winningLine();
    if (!line)
        return q(kDrawText);
    std::array<std::int16_t, 4> sorted = line->cells;
    std::sort(sorted.begin(), sorted.end());
    QStringList cells;
    for (std::int16_t c : sorted)
        cells << QString::number(c);
    const QString kind = line->family == Family::Spiral ? QStringLiteral("a spiral")
        : line->family == Family::Spoke                ? QStringLiteral("a spoke line")
                                                        : QStringLiteral("a ring line");
    const std::string& winner = match.winnerNumber() == 1 ? match.player1Name() : match.player2Name();
    return QStringLiteral("%1 wins with %2: cells %3").arg(q(winner), kind, cells.join(QStringLiteral(", ")));
}

QString boardExplanation()
{
    return QStringLiteral(
        "Ring 1 is the rim, ring 4 the centre. Spoke 1 is just right of straight up, the spokes go clockwise. "
        "Arrows: Right and Left round a ring, Down and Up along a spoke.");
}

QString turnNews(const GameSession& session)
{
    const QString puzzle = session.puzzleLine();
    const QString turn = accessibleTurn(session.match());
    return puzzle.isEmpty() ? turn : turn + QStringLiteral(". ") + puzzle;
}

QString roundStartNews(const GameSession& session)
{
    return accessibleMarks(session.match()) + QLatin1Char(' ') + turnNews(session);
}

QString computersMoveNews(const GameSession& session)
{
    return session.match().moves().size() == 1 ? roundStartNews(session) : turnNews(session);
}

QString takenBackNews(const GameSession& session)
{
    const GameSession::TakenBack& gone = session.lastTakenBack();
    const QString reply = gone.replyCell
        ? QStringLiteral(" and the computer's reply, %1 on cell %2").arg(q(gone.replyMark)).arg(gone.replyCell)
        : QString();
    const QString whose = session.againstComputer() ? QStringLiteral("your ") : QString();
    return QStringLiteral("Taken back: %1%2 on cell %3%4. ").arg(whose, q(gone.mark)).arg(gone.cell).arg(reply)
        + turnNews(session);
}

QString resultNews(const GameSession& session)
{
    const QString result = accessibleResult(session.match());
    if (!session.puzzles())
        return result;
    return (session.puzzleSolved() ? QStringLiteral("Solved: ") : QString()) + result + QStringLiteral(". ")
        + session.puzzleTally();
}

QString cellName(int k)
{
    return QStringLiteral("Cell %1, ring %2, spoke %3").arg(k).arg((k - 1) / kSpokes + 1).arg((k - 1) % kSpokes + 1);
}

QString playedCellName(int k, const QString& mark)
{
    return QStringLiteral("%1, cell %2, ring %3, spoke %4")
        .arg(mark)
        .arg(k)
        .arg((k - 1) / kSpokes + 1)
        .arg((k - 1) % kSpokes + 1);
}

QString valuedCellName(int k, const QString& value)
{
    // Begins as the cell's tooltip does, which a screen reader then does not
    // repeat as the description.
    return QStringLiteral("Cell %1: %2, ring %3, spoke %4").arg(k).arg(value).arg((k - 1) / kSpokes + 1).arg((k - 1) % kSpokes + 1);
}

QString yourMoveNews(int k, const QString& mark) { return QStringLiteral("Your %1 on cell %2. ").arg(mark).arg(k); }

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setAccessibleName(QStringLiteral("Game news"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::announce(const QString& news)
{
    setAccessibleName(news);
    hide();
    show();
}

} // namespace tessarind::ui
