// The two faces of a board cell, its push button while the cell is free and
// its mark label once it is played, and the game window's other buttons.
// Each shows the focus with a frame of its own whenever it has it, so a
// keyboard player sees where the focus is from the first key on, however it
// got there.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace tessarind::ui {

// A colour the board does not use: not the cyan, black, grey, red or blue.
inline const QColor kFocusColour{200, 0, 200};

// The face of a hinted cell: a colour the board does not use either.
inline const QColor kHintColour{255, 190, 0};

class FocusButton : public QPushButton {
public:
    explicit FocusButton(QWidget* parent) : QPushButton(parent) {}

    // A hinted cell's button is filled with the hint colour.
    void setHinted(bool hinted);
    bool hinted() const { return hinted_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hinted_ = false;
};

// Takes the focus from the arrow keys, a move or a click, never from Tab:
// the tab order stays the free cells'.
class MarkLabel : public QLabel {
public:
    explicit MarkLabel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only repainted for the frame: a label's own handling would make it a
    // text control, for selecting text it does not offer.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace tessarind::ui
