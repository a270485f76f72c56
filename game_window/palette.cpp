#include "palette.h"

#include <QPalette>

namespace tessarind::ui {

void paintCyan(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kCyan);
    // Text on the cyan is black in every state, whatever the desktop's theme
    // makes of the text colour; a control that shows its text in another
    // colour sets that colour itself.
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace tessarind::ui
