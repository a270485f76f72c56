#include "design_units.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>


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
        button->click();
        return true;
    }
};

QObject* returnPresses()
{
    static ReturnPresses* filter = new ReturnPresses(qApp);
    return filter;
}

QString fixedText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

} // namespace

void registerFontFaces()
{
    static const bool done = [] {
        QFont::insertSubstitutions(kCalligraph, {QStringLiteral("TeX Gyre Chorus"),
                                                 QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Liberation Sans"),
                                                QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)done;
}

QFont designFont(const QString& face, double points, bool bold)
{
    QFont font(face);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void paintCyan(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kCyan);
    // Text on the cyan is black in every state, whatever the desktop's theme
    // makes of the text colour; a control that shows its text in another
    // colour sets that colour itself.
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  const QRect& box, const QFont& font, QLabel* made)
{
    QLabel* label = made ? made : new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    label->setGeometry(box);
    label->setText(text);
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

bool textFits(const QWidget* control)
{
    const QString text = fixedText(control);
    const QFontMetricsF metrics(control->font());
    // Two device pixels, in the control's logical pixels.
    const qreal margin = 2 / control->devicePixelRatioF();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // Where the style draws the label: centred by its advance in the
        // contents rectangle. The ink may reach past the advance, as the
        // italic face's swashes do.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QRectF contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QRectF ink = metrics.tightBoundingRect(text);
        const qreal originX = contents.center().x() - metrics.horizontalAdvance(text) / 2;
        const qreal baseline = contents.center().y() - metrics.height() / 2 + metrics.ascent();
        const QRectF drawn = ink.translated(originX, baseline);
        return drawn.left() >= contents.left() + margin && drawn.right() <= contents.right() - margin
            && drawn.top() >= contents.top() + margin && drawn.bottom() <= contents.bottom() - margin;
    }
    // A label starts its text at its box's top-left corner and wraps it at
    // blanks within the box; the ink of every line keeps inside the box and
    // clear of the edges the text runs towards.
    const QRectF box = control->contentsRect();
    QTextLayout layout(text, control->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QString part = text.mid(line.textStart(), line.textLength()).trimmed();
        const QRectF drawn = metrics.tightBoundingRect(part).translated(box.left(), box.top() + line.y() + line.ascent());
        if (drawn.left() < box.left() || drawn.top() < box.top() || drawn.right() > box.right() - margin
            || drawn.bottom() > box.bottom() - margin)
            return false;
    }
    return true;
}

void fitFixedText(QWidget* control)
{
    QFont font = control->font();
    while (!textFits(control) && font.pointSizeF() > 4) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        control->setFont(font);
    }
}

QIcon gameIcon()
{
    // Each size is read from the program's resources only when a window
    // system asks for it; the sizes are those the build put there.
    static const QIcon icon = [] {
        QIcon icon;
        const QDir sizes(QStringLiteral(":/icons"));
        for (const QString& size : sizes.entryList(QDir::Dirs)) {
            const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
            icon.addFile(sizes.filePath(size + QStringLiteral("/tessarind.png")), QSize(side, side));
        }
        return icon;
    }();
    return icon;
}

} // namespace tessarind::ui
