/*
 * Supplies Qt with the accessible interfaces that a screen reader sees for the game's windows, the
 * application and the announcer. A factory, installed once, picks the interface by class name. The
 * window interface filters its children and the application interface adds the open menus to its
 * own. Within each, the count, the lookup by index and the reverse lookup draw on the same helper
 * list, so that they agree; keep them in step when changing one.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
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
        // An object that is no widget casts to null, which the list does not hold, so it also
        // gives -1.
        return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    // Built afresh on each call, so it follows widgets as they come and go. Objects that are not
    // widgets and children that are windows themselves are left out; hidden children stay in.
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
        // Menus take the indexes after Qt's own children: with two windows and one open menu, the
        // menu is index 2 and index 3 gives nullptr.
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
        // A closed QMenu can remain among the top-level widgets, hence the visibility test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                menus << menu;
        return menus;
    }
};

// The key is the class name from Qt's meta-object, namespace included, so renaming one of these
// classes means changing its string here. Returning nullptr leaves the object to Qt's other
// factories and defaults.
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

} // namespace

void installAccessibility()
{
    // The initializer of a static local runs once, so later calls install nothing.
    static const bool done = [] {
        QAccessible::installFactory(gameWindowFactory);
        return true;
    }();
    (void)done;
}

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setAccessibleName(QStringLiteral("Game news"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    // An explicit hide keeps the widget from appearing along with its parent, which would announce
    // the placeholder name.
    hide();
}

void Announcer::announce(const QString& news)
{
    // The name is set first so that the show carries the new text. The hide is needed because
    // showing a widget that is already visible does nothing, and the news would go unspoken.
    setAccessibleName(news);
    hide();
    show();
}

} // namespace tessarind::ui
