// The review's chart of the round: a point for the start and one after each
// move, the round's exact value for "X" (a win above the middle line, a loss
// below it, a draw on it; the nearer the end, the further from the middle),
// the move shown marked, and each mistake and blunder where it happened. A
// click on a point asks for that step.
#pragma once

#include "review_run.h"

#include <QWidget>

#include <vector>

namespace tessarind::ui {

class RoundChart : public QWidget {
    Q_OBJECT

public:
    explicit RoundChart(QWidget* parent);

    // The round's curve and the step shown, 0 for the start.
    void showCurve(const std::vector<ReviewRun::Point>& curve, int step);
    // The point's place in the widget, for point `i` of the curve shown.
    QPointF pointAt(int i) const;
    // The step whose point is nearest `x`, or -1 without a curve.
    int stepAt(qreal x) const;

signals:
    void stepClicked(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF plot() const;

    std::vector<ReviewRun::Point> curve_;
    int step_ = 0;
};

} // namespace tessarind::ui
