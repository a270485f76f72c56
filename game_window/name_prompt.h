// The name prompt of the running program.
#pragma once

#include <QString>

namespace tessarind::ui {

// Asks one player's name in a modal prompt with `title` and `message`;
// gives the empty text when cancelled or closed.
QString askName(const QString& title, const QString& message);

} // namespace tessarind::ui
