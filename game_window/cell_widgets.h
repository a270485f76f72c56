// The two faces of a board cell, its push button while the cell is free and
// its mark label once it is played, and the game window's other buttons.
// Each shows the focus with a frame of its own whenever it has it, so a
// keyboard player sees where the focus is from the first key on, however it
// got there.
#pragma once

#include "analysis.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace tessarind::ui {

// A colour the board does not use: not the cyan, black, grey, red or blue.
inline const QColor kFocusColour{200, 0, 200};

// The face of a hinted cell: a colour the board does not use either.
inline const QColor kHintColour{255, 190, 0};

// Behind the mark of the move a review shows: an amber light enough that a
// red X keeps 3:1 against it, told from the cyan by its hue.
inline const QColor kReviewMarkColour{255, 235, 170};

// The coach's marks are told from the cyan by more than hue: the hinted
// cell and the reviewed move are framed in this, and a cell a line names has
// its corners marked in it, edged in white so that they show on every shade.
inline const QColor kCoachFrameColour{0, 0, 0};

// The line of perfect play's numbers, in the movers' colours made lighter
// than the marks', so that none reads as played, yet 3:1 on a free cell's
// white: X's red, O's blue.
inline const QColor kLineX{230, 90, 90};
inline const QColor kLineO{90, 90, 235};

// The analysis' scale, of colours the board does not use, told apart by
// lightness and pattern as well as by hue: a winning cell dark green with
// a white number, a drawing one white with a black "=", a losing one light
// orange, hatched.
inline const QColor kWinShade{0, 100, 60};
inline const QColor kDrawShade{255, 255, 255};
inline const QColor kLossShade{255, 200, 150};
inline const QColor kLossHatch{205, 120, 40};

class FocusButton : public QPushButton {
public:
    explicit FocusButton(QWidget* parent) : QPushButton(parent) {}

    // A hinted cell's button is filled with the hint colour and framed.
    void setHinted(bool hinted);
    bool hinted() const { return hinted_; }
    // The cell a line on screen names has its corners marked.
    void setNamed(bool named);
    bool named() const { return named_; }
    // A move of the line of perfect play shown: its number, 1 first, in
    // its mover's colour, light so that it is not read as played; 0 for none.
    void setLineMove(int number, const QColor& colour);
    int lineMove() const { return lineMove_; }
    // A cell of the line of four that closes the line shown: framed in the
    // winner's colour; invalid for none.
    void setInLine(const QColor& colour);
    bool inLine() const { return inLine_.isValid(); }
    // A free cell's value in the analysis: its shade, and the mover's own
    // moves to the end as a number on it.
    void setValue(const std::optional<engine::MoveValue>& value);
    const std::optional<engine::MoveValue>& value() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct NumberFit {
        QFont font;
        QPointF origin;  // where the number's baseline starts
        qreal squeeze;   // its horizontal scale
        QRectF ink;      // what it covers
    };

    void paintValue(QPainter& painter);
    static void paintDrawSign(QPainter& painter, const QRectF& face);

public:
    // A value painted on `face` as a cell shows it: its shade, hatching and
    // number, or on a hinted cell's amber the number alone.
    static void paintValueOn(QPainter& painter, const QRectF& face, const engine::MoveValue& value, bool hinted,
                             const QFont& font);

private:
    // The largest the number can be drawn on the face, in `font`'s family.
    static NumberFit fitNumber(const QString& number, const QRectF& face, const QFont& font);
    // The number as fitted, in `colour`.
    static void drawNumber(QPainter& painter, const NumberFit& fit, const QString& number, const QColor& colour);

    void paintLineMove(QPainter& painter);

    bool hinted_ = false;
    bool named_ = false;
    int lineMove_ = 0;
    QColor lineColour_;
    QColor inLine_;
    std::optional<engine::MoveValue> value_;
};

// The analysis' key: a winning, a drawing and a losing cell as the board
// shows them, each with what it means.
class ValueKey : public QWidget {
public:
    explicit ValueKey(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Takes the focus from the arrow keys, a move or a click, never from Tab:
// the tab order stays the free cells'.
class MarkLabel : public QLabel {
public:
    explicit MarkLabel(QWidget* parent);

    // The review's played cell has an amber behind its mark, framed.
    void setMarked(bool marked);
    bool marked() const { return marked_; }
    // The cell a line on screen names has its corners marked.
    void setNamed(bool named);
    bool named() const { return named_; }
    // The square round the mark, whose corners are marked.
    QRect markBox() const;
    // A played cell of the line of four that closes the line shown: framed
    // in the winner's colour; invalid for none.
    void setInLine(const QColor& colour);
    bool inLine() const { return inLine_.isValid(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only repainted for the frame: a label's own handling would make it a
    // text control, for selecting text it does not offer.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool marked_ = false;
    bool named_ = false;
    QColor inLine_;
};

} // namespace tessarind::ui
