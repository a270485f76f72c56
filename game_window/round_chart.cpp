#include "round_chart.h"

#include "cell_widgets.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tessarind::ui {
namespace {

// Room round a point for the shown step's ring, at every scale.
constexpr qreal kRingRoom = 8;
// The key's width, and the letters' at the left.
constexpr qreal kKeyWidth = 92;
constexpr qreal kLettersWidth = 12;

// The marks of a mistake and a blunder, centred on `at`.
void drawKind(QPainter& painter, const QPointF& at, engine::MoveKind kind)
{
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

// The middle line: a light band with a dotted line on it, which a drawn
// stretch of the curve leaves to be seen above and below it.
void drawMiddle(QPainter& painter, qreal left, qreal right, qreal y)
{
    painter.setPen(QPen(QColor(175, 175, 175), 5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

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

void RoundChart::showCurve(const std::vector<ReviewRun::Point>& curve, const QStringList& lines, int step)
{
    curve_ = curve;
    lines_ = lines;
    step_ = step;
    update();
    QWidget::show();
}

QRectF RoundChart::plot() const
{
    // Room at the left for the sides' letters, and for the ring all round,
    // so that nothing is cut or overlaps.
    return QRectF(rect()).adjusted(kLettersWidth + kRingRoom, kRingRoom, -kKeyWidth - kRingRoom, -kRingRoom);
}

QRectF RoundChart::keyArea() const
{
    const QRectF r(rect());
    return {r.right() - kKeyWidth, r.top(), kKeyWidth, r.height()};
}

QPointF RoundChart::pointAt(int i) const
{
    const QRectF area = plot();
    // Room for a full round, so that rounds compare at a glance.
    const qreal x = area.left() + area.width() * i / kCells;
    const qreal y = area.center().y() - valueHeight(curve_[static_cast<std::size_t>(i)]) * area.height() / 2;
    return {x, y};
}

int RoundChart::stepAt(const QPointF& at) const
{
    int nearest = -1;
    qreal best = 0;
    for (int i = 0; i < static_cast<int>(curve_.size()); ++i) {
        const QPointF d = pointAt(i) - at;
        const qreal distance = d.x() * d.x() + d.y() * d.y();
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

void RoundChart::mousePressEvent(QMouseEvent* event)
{
    if (const int step = stepAt(event->position()); step >= 0)
        emit stepClicked(step);
}

bool RoundChart::event(QEvent* event)
{
    // The point under the pointer tells what its step shows.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int step = stepAt(help->pos());
        if (step >= 0 && step < lines_.size())
            QToolTip::showText(help->globalPos(), lines_[step], this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void RoundChart::paintKey(QPainter& painter)
{
    const QRectF key = keyArea();
    QFont words(QStringLiteral("DejaVu Sans"));
    words.setPixelSize(std::max(8, static_cast<int>(key.height() / 5.5)));
    painter.setFont(words);
    const qreal row = key.height() / 3;
    const qreal signX = key.left() + 10;
    const auto text = [&](int i, const QString& what) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(key.left() + 22, key.top() + i * row, key.width() - 22, row),
                         Qt::AlignLeft | Qt::AlignVCenter, what);
    };
    drawMiddle(painter, key.left() + 2, key.left() + 18, key.top() + row / 2);
    text(0, QStringLiteral("a draw"));
    drawKind(painter, QPointF(signX, key.top() + row * 1.5), engine::MoveKind::Mistake);
    text(1, QStringLiteral("a mistake"));
    drawKind(painter, QPointF(signX, key.top() + row * 2.5), engine::MoveKind::Blunder);
    text(2, QStringLiteral("a blunder"));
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
    drawMiddle(painter, area.left(), area.right(), area.center().y());
    // The move shown.
    const QPointF shown = pointAt(step_);
    painter.setPen(QPen(kFocusColour, 2));
    painter.drawLine(QPointF(shown.x(), area.top()), QPointF(shown.x(), area.bottom()));
    QPainterPath line(pointAt(0));
    for (int i = 1; i < static_cast<int>(curve_.size()); ++i)
        line.lineTo(pointAt(i));
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawPath(line);
    for (int i = 0; i < static_cast<int>(curve_.size()); ++i)
        drawKind(painter, pointAt(i), curve_[static_cast<std::size_t>(i)].kind);
    painter.setPen(QPen(kFocusColour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(shown, 5.5, 5.5);
    paintKey(painter);
}

} // namespace tessarind::ui
