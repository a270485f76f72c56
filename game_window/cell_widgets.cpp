#include "cell_widgets.h"

#include "coach_text.h"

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

void FocusButton::setValue(const std::optional<engine::MoveValue>& value)
{
    if (value_ == value)
        return;
    value_ = value;
    update();
}

void FocusButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (hinted_ || value_) {
        QPainter painter(this);
        if (hinted_)
            painter.fillRect(QRectF(rect()).adjusted(2, 2, -2, -2), kHintColour);
        if (value_)
            paintValue(painter);
    }
    paintFocusFrame(this);
}

void FocusButton::paintValue(QPainter& painter)
{
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    const engine::Outcome outcome = value_->outcome;
    if (!hinted_) {
        const QColor shade = outcome == engine::Outcome::Win ? kWinShade
            : outcome == engine::Outcome::Draw             ? kDrawShade
                                                           : kLossShade;
        painter.fillRect(face, shade);
        if (outcome == engine::Outcome::Loss)
            painter.fillRect(face, QBrush(kLossHatch, Qt::BDiagPattern));
    }
    // As large as fits the face, two digits included.
    const QString number = QString::number(ownMoves(*value_));
    QFont digits = font();
    digits.setBold(true);
    digits.setPixelSize(std::max(6, static_cast<int>(face.height() * 0.75)));
    while (digits.pixelSize() > 6 && QFontMetricsF(digits).horizontalAdvance(QStringLiteral("00")) > face.width())
        digits.setPixelSize(digits.pixelSize() - 1);
    painter.setFont(digits);
    painter.setPen(outcome == engine::Outcome::Win && !hinted_ ? Qt::white : Qt::black);
    painter.drawText(face, Qt::AlignCenter, number);
}

MarkLabel::MarkLabel(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::ClickFocus); }

void MarkLabel::focusInEvent(QFocusEvent* event) { QFrame::focusInEvent(event); }

void MarkLabel::focusOutEvent(QFocusEvent* event) { QFrame::focusOutEvent(event); }

void MarkLabel::setMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    update();
}

void MarkLabel::paintEvent(QPaintEvent* event)
{
    if (marked_) {
        QPainter painter(this);
        painter.fillRect(rect(), kHintColour);
    }
    QLabel::paintEvent(event);
    paintFocusFrame(this);
}

} // namespace tessarind::ui
