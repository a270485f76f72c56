#include "text_fit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

namespace tessarind::ui {
namespace {

QString fixedText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

} // namespace

bool textFits(const QWidget* control)
{
    const QString text = fixedText(control);
    const QFontMetricsF metrics(control->font());
    // Two pixels clear of the edge at every scale: at 2x a closer swash
    // reads as touching the bevel.
    const qreal margin = 2;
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

} // namespace tessarind::ui
