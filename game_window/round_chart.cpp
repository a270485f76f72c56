#include "round_chart.h"

#include "cell_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tessarind::ui {
namespace {

// How far from the middle a value lies, 0 to 1: a draw on the line, a win
// or loss a quarter up at the least and the whole way once it is reached.
qreal valueHeight(const ReviewRun::Point& p)
{
    if (p.forX == engine::Outcome::Draw)
        return 0;
    const qreal nearness = 1 - std::min(p.movesLeft, kCells) / static_cast<qreal>(kCells);
    const qreal h = 0.25 + 0.75 * nearness;
    return p.forX == engine::Outcome::Win ? h : -h;
}

} // namespace

RoundChart::RoundChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("roundChart"));
    setAccessibleName(QStringLiteral("Round chart"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void RoundChart::showCurve(const std::vector<ReviewRun::Point>& curve, int step)
{
    curve_ = curve;
    step_ = step;
    update();
    QWidget::show();
}

QRectF RoundChart::plot() const
{
    // Room at the left for the sides' letters, and for the marks all round.
    return QRectF(rect()).adjusted(14, 5, -5, -5);
}

QPointF RoundChart::pointAt(int i) const
{
    const QRectF area = plot();
    // Room for a full round, so that rounds compare at a glance.
    const qreal x = area.left() + area.width() * i / kCells;
    const qreal y = area.center().y() - valueHeight(curve_[static_cast<std::size_t>(i)]) * area.height() / 2;
    return {x, y};
}

int RoundChart::stepAt(qreal x) const
{
    if (curve_.empty())
        return -1;
    const QRectF area = plot();
    const int i = static_cast<int>(std::lround((x - area.left()) * kCells / area.width()));
    return std::clamp(i, 0, static_cast<int>(curve_.size()) - 1);
}

void RoundChart::mousePressEvent(QMouseEvent* event)
{
    if (const int step = stepAt(event->position().x()); step >= 0)
        emit stepClicked(step);
}

void RoundChart::paintEvent(QPaintEvent*)
{
    if (curve_.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF area = plot();
    // The sides: X's wins above, O's below; the middle line for a draw.
    QFont letters(QStringLiteral("DejaVu Sans"));
    letters.setBold(true);
    letters.setPixelSize(std::max(8, static_cast<int>(area.height() / 3)));
    painter.setFont(letters);
    painter.setPen(QColor(200, 0, 0));
    painter.drawText(QRectF(0, area.top() - 3, 12, area.height() / 2), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("X"));
    painter.setPen(QColor(0, 0, 200));
    painter.drawText(QRectF(0, area.center().y(), 12, area.height() / 2 + 3), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("O"));
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
    // The move shown.
    const QPointF shown = pointAt(step_);
    painter.setPen(QPen(kFocusColour, 2));
    painter.drawLine(QPointF(shown.x(), area.top()), QPointF(shown.x(), area.bottom()));
    QPainterPath line(pointAt(0));
    for (int i = 1; i < static_cast<int>(curve_.size()); ++i)
        line.lineTo(pointAt(i));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawPath(line);
    for (int i = 0; i < static_cast<int>(curve_.size()); ++i) {
        const QPointF at = pointAt(i);
        const engine::MoveKind kind = curve_[static_cast<std::size_t>(i)].kind;
        painter.setPen(QPen(Qt::black, 1.5));
        if (kind == engine::MoveKind::Blunder) {
            // A blunder: a filled black square, a mistake an empty one.
            painter.setBrush(Qt::black);
            painter.drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
        } else if (kind == engine::MoveKind::Mistake) {
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(at.x() - 4, at.y() - 4, 8, 8));
        } else {
            painter.setBrush(Qt::black);
            painter.drawEllipse(at, 1.8, 1.8);
        }
    }
    painter.setPen(QPen(kFocusColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(shown, 5.5, 5.5);
}

} // namespace tessarind::ui
