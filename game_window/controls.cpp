#include "controls.h"

#include "palette.h"

#include <QApplication>
#include <QKeyEvent>

namespace tessarind::ui {
namespace {

// Return and Enter press a focused button, as Space does.
class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        // Returning true consumes the key, so the button does not handle it a second time.
        button->click();
        return true;
    }
};

QObject* returnPresses()
{
    // Owned by the application object, which must exist before the first button is made.
    // Installing the filter again on the same button does not make one key press click twice.
    static ReturnPresses* filter = new ReturnPresses(qApp);
    return filter;
}

} // namespace

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  const QRect& box, const QFont& font, QLabel* made)
{
    // `parent` counts only for a label created here; one passed in keeps its own.
    QLabel* label = made ? made : new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    label->setGeometry(box);
    label->setText(text);
    // This also sets the text to black, so setTextColour has to come after it.
    paintCyan(label);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text,
                        const QRect& box, const QFont& font, QPushButton* made)
{
    QPushButton* button = made ? made : new QPushButton(parent);
    button->setText(text);
    button->setObjectName(objectName);
    button->setFont(font);
    button->setGeometry(box);
    button->setAutoDefault(false);
    button->installEventFilter(returnPresses());
    return button;
}

void setTextColour(QWidget* widget, const std::optional<Rgb>& colour)
{
    const QColor wanted = colour ? QColor(colour->red, colour->green, colour->blue) : QColor(Qt::black);
    if (widget->palette().color(QPalette::WindowText) == wanted)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, wanted);
    widget->setPalette(palette);
}

void setText(QLabel* label, const std::string& text)
{
    const QString wanted = QString::fromStdString(text);
    if (label->text() != wanted)
        label->setText(wanted);
}

QAction* addQuitKey(QWidget* window)
{
    // Named by its keys, not as the platform's quit binding, which some
    // platforms leave empty.
    auto* quit = new QAction(window);
    quit->setObjectName(QStringLiteral("quitKey"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Wherever the program has the focus: the start window is disabled once
    // the game runs, and a disabled window's own keys reach nothing, so the
    // game window's key serves it too. A modal prompt still holds it back.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    window->addAction(quit);
    return quit;
}

} // namespace tessarind::ui
