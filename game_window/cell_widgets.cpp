#include "cell_widgets.h"

#include "game_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tessarind::ui {
namespace {

// A frame of `width` pixels just inside `box`, drawn over what is there.
void paintFrame(QPainter& painter, const QRectF& box, const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
}

// Two pixels of the focus colour just inside the widget's box, or `box`,
// drawn over what the widget painted.
void paintFocusFrame(QWidget* widget, const QRect& box)
{
    if (!widget->hasFocus())
        return;
    QPainter painter(widget);
    paintFrame(painter, box, kFocusColour, 2);
}
void paintFocusFrame(QWidget* widget) { paintFocusFrame(widget, widget->rect()); }

// The corners of a named cell, inside `box`: four black brackets, a third
// of its side long, edged in white so that they show on every shade, and
// read as no mark of the game's.
void paintCorners(QPainter& painter, const QRectF& box)
{
    const qreal arm = std::max<qreal>(3, std::round(std::min(box.width(), box.height()) / 3));
    const QRectF in = box.adjusted(1, 1, -1, -1);
    QPainterPath path;
    for (const QPointF& corner : {in.topLeft(), in.topRight(), in.bottomRight(), in.bottomLeft()}) {
        const qreal dx = corner.x() < in.center().x() ? arm : -arm;
        const qreal dy = corner.y() < in.center().y() ? arm : -arm;
        path.moveTo(corner + QPointF(dx, 0));
        path.lineTo(corner);
        path.lineTo(corner + QPointF(0, dy));
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.setPen(QPen(kCoachFrameColour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(path);
    painter.restore();
}

} // namespace

void FocusButton::setHinted(bool hinted)
{
    if (hinted_ == hinted)
        return;
    hinted_ = hinted;
    update();
}

void FocusButton::setNamed(bool named)
{
    if (named_ == named)
        return;
    named_ = named;
    update();
}

void FocusButton::setLineMove(int number, const QColor& colour)
{
    if (lineMove_ == number && lineColour_ == colour)
        return;
    lineMove_ = number;
    lineColour_ = colour;
    update();
}

void FocusButton::setInLine(const QColor& colour)
{
    if (inLine_ == colour)
        return;
    inLine_ = colour;
    update();
}

void MarkLabel::setInLine(const QColor& colour)
{
    if (inLine_ == colour)
        return;
    inLine_ = colour;
    update();
}

void FocusButton::paintLineMove(QPainter& painter)
{
    // On white whatever the theme, where the light colours keep 3:1.
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.fillRect(face, Qt::white);
    const QString number = QString::number(lineMove_);
    NumberFit fit = fitNumber(number, face, font());
    fit.font.setBold(false);
    drawNumber(painter, fit, number, lineColour_);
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
    if (hinted_ || value_ || named_ || lineMove_ || inLine_.isValid()) {
        QPainter painter(this);
        const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (hinted_) {
            painter.fillRect(face, kHintColour);
            paintFrame(painter, face, kCoachFrameColour, 1);
        }
        if (value_)
            paintValue(painter);
        if (lineMove_)
            paintLineMove(painter);
        // Round the face, clear of the number on it.
        if (inLine_.isValid())
            paintFrame(painter, QRectF(rect()).adjusted(1, 1, -1, -1), inLine_, 2);
        if (named_)
            paintCorners(painter, face);
    }
    paintFocusFrame(this);
}

void FocusButton::paintValue(QPainter& painter)
{
    // Within the hint's frame, when there is one.
    const QRectF face = QRectF(rect()).adjusted(hinted_ ? 3 : 2, hinted_ ? 3 : 2, hinted_ ? -3 : -2, hinted_ ? -3 : -2);
    paintValueOn(painter, face, *value_, hinted_, font());
}

void FocusButton::paintValueOn(QPainter& painter, const QRectF& face, const engine::MoveValue& value, bool hinted,
                               const QFont& font)
{
    const engine::Outcome outcome = value.outcome;
    if (!hinted) {
        const QColor shade = outcome == engine::Outcome::Win ? kWinShade
            : outcome == engine::Outcome::Draw             ? kDrawShade
                                                           : kLossShade;
        painter.fillRect(face, shade);
        if (outcome == engine::Outcome::Loss)
            painter.fillRect(face, QBrush(kLossHatch, Qt::BDiagPattern));
    }
    // A draw's number would be the same on every drawing cell: a sign of
    // its own in its place, which tells it from a cell still without value.
    if (outcome == engine::Outcome::Draw) {
        paintDrawSign(painter, face);
        return;
    }
    const QString number = QString::number(ownMoves(value));
    const NumberFit fit = fitNumber(number, face, font);
    if (outcome != engine::Outcome::Loss || hinted) {
        drawNumber(painter, fit, number, outcome == engine::Outcome::Win && !hinted ? Qt::white : Qt::black);
        return;
    }
    // The digits edged in the shade, so that the hatching keeps off them and
    // still shows round them.
    painter.save();
    painter.translate(fit.origin);
    painter.scale(fit.squeeze, 1);
    QPainterPath digits;
    digits.addText(QPointF(0, 0), fit.font, number);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(digits, QPen(kLossShade, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(digits, Qt::black);
    painter.restore();
}

void FocusButton::drawNumber(QPainter& painter, const NumberFit& fit, const QString& number, const QColor& colour)
{
    painter.save();
    painter.setFont(fit.font);
    painter.setPen(colour);
    painter.translate(fit.origin);
    painter.scale(fit.squeeze, 1);
    painter.drawText(QPointF(0, 0), number);
    painter.restore();
}

void FocusButton::paintDrawSign(QPainter& painter, const QRectF& face)
{
    // "=": two bars across the middle half, a sixth of the face apart.
    const qreal bar = std::max<qreal>(1, std::round(face.height() / 8));
    const qreal gap = std::max<qreal>(bar, std::round(face.height() / 6));
    const qreal width = std::round(face.width() / 2);
    const qreal left = std::round(face.center().x() - width / 2);
    const qreal top = std::round(face.center().y() - gap / 2 - bar);
    painter.fillRect(QRectF(left, top, width, bar), Qt::black);
    painter.fillRect(QRectF(left, top + bar + gap, width, bar), Qt::black);
}

FocusButton::NumberFit FocusButton::fitNumber(const QString& number, const QRectF& face, const QFont& font)
{
    // As tall as the face allows with a pixel clear above and below, and
    // two digits narrowed to its width rather than shrunk, down to 70%.
    QFont digits = font;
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

ValueKey::ValueKey(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("valueKey"));
    setFocusPolicy(Qt::NoFocus);
    setFont(QFont(QStringLiteral("DejaVu Sans")));
    // The result line's legend says the same in words.
    setAccessibleName(QStringLiteral("Analysis key"));
}

void ValueKey::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal side = std::min<qreal>(height(), 17);
    const qreal third = width() / 3.0;
    QFont words(QStringLiteral("DejaVu Sans"));
    words.setPixelSize(std::max(8, static_cast<int>(side * 0.6)));
    const std::array<std::pair<engine::MoveValue, const char*>, 3> samples{{
        {{0, engine::Outcome::Win, 13}, "wins in 7"},
        {{0, engine::Outcome::Draw, 20}, "draws"},
        {{0, engine::Outcome::Loss, 10}, "holds out 5"},
    }};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const QRectF face(third * static_cast<qreal>(i), (height() - side) / 2, side, side);
        painter.fillRect(face.adjusted(-1, -1, 1, 1), QColor(160, 160, 160));
        FocusButton::paintValueOn(painter, face, samples[i].first, false, font());
        painter.setFont(words);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(face.right() + 4, 0, third - side - 6, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(samples[i].second));
    }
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

void MarkLabel::setNamed(bool named)
{
    if (named_ == named)
        return;
    named_ = named;
    update();
}

QRect MarkLabel::markBox() const
{
    // The square at the label's top, where its mark stands.
    return QRect(0, 0, width(), std::min(width(), height()));
}

void MarkLabel::paintEvent(QPaintEvent* event)
{
    if (marked_) {
        // The review's mark: the mark centred on the amber, so that the
        // focus frame round it stays clear of the mark, and a frame of its
        // own round the amber.
        QPainter painter(this);
        painter.fillRect(rect(), kReviewMarkColour);
        paintFrame(painter, QRectF(rect()).adjusted(2, 2, -2, -2), kCoachFrameColour, 1);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    } else {
        QLabel::paintEvent(event);
    }
    if (named_ || inLine_.isValid()) {
        QPainter painter(this);
        if (inLine_.isValid())
            paintFrame(painter, QRectF(marked_ ? rect() : markBox()).adjusted(2, 2, -2, -2), inLine_, 2);
        if (named_)
            paintCorners(painter, marked_ ? rect() : markBox());
    }
    // Round the mark's square, not the label's tall box; the review's
    // centred mark has the whole box.
    paintFocusFrame(this, marked_ ? rect() : markBox());
}

} // namespace tessarind::ui
