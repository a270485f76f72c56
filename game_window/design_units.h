// Places and sizes on the windows are given in twips (1440 to the inch) at
// design time and in inches at run time. One inch is the window's logical DPI,
// so the layout keeps its proportions at any device pixel ratio.
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace tessarind::ui {

inline constexpr double kTwipsPerInch = 1440.0;

inline constexpr double twipsToInches(int twips) { return twips / kTwipsPerInch; }

class DesignUnits {
public:
    explicit DesignUnits(int logicalDpi) : dpi_(logicalDpi) {}

    int dpi() const { return dpi_; }
    double pixels(double inches) const { return inches * dpi_; }
    int roundedPixels(double inches) const { return qRound(pixels(inches)); }
    QRect twipsRect(int left, int top, int width, int height) const
    {
        return {roundedPixels(twipsToInches(left)), roundedPixels(twipsToInches(top)),
                roundedPixels(twipsToInches(width)), roundedPixels(twipsToInches(height))};
    }
    QSize drawingArea() const { return twipsRect(0, 0, 11880, 8490).size(); }

private:
    int dpi_;
};

} // namespace tessarind::ui
