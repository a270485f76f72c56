// The game's icon for its windows.
#pragma once

#include <QIcon>

namespace tessarind::ui {

// The game's icon, at the sizes a window system uses, from the program's
// resources: the same figures as the installed icons.
QIcon gameIcon();

} // namespace tessarind::ui
