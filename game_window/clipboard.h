// Reading the clipboard for a paste, on the GUI thread as the toolkit
// requires.
#pragma once

#include <QString>

#include <optional>

namespace tessarind::ui {

// The clipboard's plain text, asked for once and in one form, so that an
// owner that never answers holds the window for one of the toolkit's waits
// (5 s under X), not one for each form the toolkit would try in turn. Empty
// for a clipboard without text; nothing when its owner did not answer.
std::optional<QString> clipboardText();

} // namespace tessarind::ui
