// The windows' colours: the design's cyan behind everything, black text on
// it whatever the desktop's theme.
#pragma once

#include <QColor>
#include <QWidget>

namespace tessarind::ui {

// Cyan, the background of both windows and of their labels.
inline const QColor kCyan{0, 255, 255};

// A window or label painted in cyan over its whole box, its text black.
void paintCyan(QWidget* widget);

} // namespace tessarind::ui
