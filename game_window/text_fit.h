// Fixed texts fitted to their controls' boxes by the ink they leave, in the
// face actually used and the style that draws them.
#pragma once

#include <QWidget>

namespace tessarind::ui {

// True when the ink of the control's fixed text, in the face actually used,
// lies inside the area the style draws it in: a button's contents, 2 device
// pixels clear of them; a label's box, 2 device pixels clear of its right and
// bottom edges, where the text runs out.
bool textFits(const QWidget* control);

// Where the text does not fit, sets the control's point size down, a quarter
// point at a time, to the largest that fits; never up.
void fitFixedText(QWidget* control);

} // namespace tessarind::ui
