#include "cell_widgets.h"

#include <QPainter>

namespace tessarind::ui {
namespace {

// Two pixels of the focus colour just inside the widget's box, drawn over
// what the widget painted.
void paintFocusFrame(QWidget* widget)
{
    if (!widget->hasFocus())
        return;
    QPainter painter(widget);
    QPen pen(kFocusColour, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1));
}

} // namespace

void FocusButton::setHinted(bool hinted)
{
    if (hinted_ == hinted)
        return;
    hinted_ = hinted;
    update();
}

void FocusButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (hinted_) {
        QPainter painter(this);
        painter.fillRect(QRectF(rect()).adjusted(2, 2, -2, -2), kHintColour);
    }
    paintFocusFrame(this);
}

MarkLabel::MarkLabel(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::ClickFocus); }

void MarkLabel::focusInEvent(QFocusEvent* event) { QFrame::focusInEvent(event); }

void MarkLabel::focusOutEvent(QFocusEvent* event) { QFrame::focusOutEvent(event); }

void MarkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    paintFocusFrame(this);
}

} // namespace tessarind::ui
