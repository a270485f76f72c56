// Places and sizes on the windows are given in twips (1440 to the inch) at
// design time and in inches at run time. One inch is the window's logical DPI,
// so the layout keeps its proportions at any device pixel ratio.
#pragma once

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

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

// The design names its faces; these map them onto installed ones. Safe to call
// more than once.
void registerFontFaces();

// A regular or bold face of the given design name and size in points.
QFont designFont(const QString& face, double points, bool bold = false);

inline const QString kCalligraph = QStringLiteral("Calligraph421 BT");
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");

// Cyan, the background of both windows and of their labels.
inline const QColor kCyan{0, 255, 255};

// A window or label painted in cyan over its whole box, its text black.
void paintCyan(QWidget* widget);

// A label as both windows use them: plain text only (a name is never read as
// markup), drawn from the top-left corner, wrapped at blanks and cut off at
// the edges of its fixed box, on cyan.
// `made`, when given, is the label to set up (of a class of its own).
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  const QRect& box, const QFont& font, QLabel* made = nullptr);

// A push button as both windows use them. Return presses it, as Space does.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text,
                        const QRect& box, const QFont& font, QPushButton* made = nullptr);

// True when the ink of the control's fixed text, in the face actually used,
// lies inside the area the style draws it in: a button's contents, 2 device
// pixels clear of them; a label's box, 2 device pixels clear of its right and
// bottom edges, where the text runs out.
bool textFits(const QWidget* control);

// Where the text does not fit, sets the control's point size down, a quarter
// point at a time, to the largest that fits; never up.
void fitFixedText(QWidget* control);

// The game's icon, at the sizes a window system uses, from the program's
// resources: the same figures as the installed icons.
QIcon gameIcon();

} // namespace tessarind::ui
