#include "accessibility.h"

#include <algorithm>
#include <array>

#include <QAccessible>
#include <QAccessibleWidget>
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

QAccessibleInterface* gameWindowFactory(const QString& key, QObject* object)
{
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
        "The board has four rings of eight cells. Ring 1 is the rim and ring 4 the centre. Spoke 1 starts "
        "just right of straight up, and the spokes go clockwise like a clock's hours. Right and Left move "
        "round a ring, Down and Up along a spoke, inwards and outwards.");
}

} // namespace tessarind::ui
