// The review's chart of the round: a point for the start and one after each
// move, the round's exact value for "X" (a win above the middle line, a loss
// below it, a draw on it; the nearer the end, the further from the middle),
// the move shown marked, and each mistake and blunder where it happened,
// with a key beside it saying so. A point tells its move and value under the
// pointer; a click asks for the step of the point nearest it.
#pragma once

#include "review_run.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace tessarind::ui {

class RoundChart : public QWidget {
    Q_OBJECT

public:
    explicit RoundChart(QWidget* parent);

    // The round's curve, what each point's step shows (`lines`, one a
    // point) and the step shown, 0 for the start.
    void showCurve(const std::vector<ReviewRun::Point>& curve, const QStringList& lines, int step);
    // The point's place in the widget, for point `i` of the curve shown.
    QPointF pointAt(int i) const;
    // The step whose point is nearest `at`, or -1 without a curve.
    int stepAt(const QPointF& at) const;
    // Where the curve is drawn, the marks' room round it included; the key
    // stands to its right.
    QRectF plot() const;
    QRectF keyArea() const;

signals:
    void stepClicked(int step);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintKey(QPainter& painter);

    std::vector<ReviewRun::Point> curve_;
    QStringList lines_;
    int step_ = 0;
};

} // namespace tessarind::ui
