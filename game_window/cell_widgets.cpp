#include "cell_widgets.h"

#include "game_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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
    // A draw's number would be the same on every drawing cell: none.
    if (outcome == engine::Outcome::Draw)
        return;
    const QString number = QString::number(ownMoves(*value_));
    const NumberFit fit = fitNumber(number, face);
    painter.setFont(fit.font);
    if (outcome == engine::Outcome::Loss && !hinted_)
        painter.fillRect(fit.ink.adjusted(-1, -1, 1, 1), kLossShade);  // the hatching keeps off the digits
    painter.setPen(outcome == engine::Outcome::Win && !hinted_ ? Qt::white : Qt::black);
    painter.save();
    painter.translate(fit.origin);
    painter.scale(fit.squeeze, 1);
    painter.drawText(QPointF(0, 0), number);
    painter.restore();
}

FocusButton::NumberFit FocusButton::fitNumber(const QString& number, const QRectF& face) const
{
    // As tall as the face allows with a pixel clear above and below, and
    // two digits narrowed to its width rather than shrunk, down to 70%.
    QFont digits = font();
    digits.setBold(true);
    const qreal room = face.height() - 2;
    for (int size = static_cast<int>(face.height() * 1.4); size > 5; --size) {
        digits.setPixelSize(size);
        const QRectF ink = QFontMetricsF(digits).tightBoundingRect(number);
        if (ink.height() > room)
            continue;
        const qreal squeeze = std::min<qreal>(1, (face.width() - 2) / ink.width());
        if (squeeze < 0.7)
            continue;
        const qreal width = ink.width() * squeeze;
        const QPointF at(face.center().x() - width / 2, face.center().y() - ink.height() / 2);
        const QPointF origin(std::round(at.x() - ink.left() * squeeze), std::round(at.y() - ink.top()));
        const QRectF drawn(origin.x() + ink.left() * squeeze, origin.y() + ink.top(), width, ink.height());
        return {digits, origin, squeeze, drawn};
    }
    return {digits, face.bottomLeft(), 1, face};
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
    if (!marked_) {
        QLabel::paintEvent(event);
        paintFocusFrame(this);
        return;
    }
    // The review's mark: the mark centred on the amber, so that the focus
    // frame round it stays clear of the mark.
    {
        QPainter painter(this);
        painter.fillRect(rect(), kReviewMarkColour);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    paintFocusFrame(this);
}

} // namespace tessarind::ui
