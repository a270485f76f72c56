// What a screen reader is told: the windows as windows, and the texts that
// the focused control carries when the focus lands on it. A screen reader
// reliably speaks a focus change, so every piece of news is put into the
// name and description of the control that takes the focus next, before it
// takes it.
#pragma once

#include "match.h"

#include <QString>

namespace tessarind::ui {

// Reports both windows with the window role and leaves the design-time
// templates of the cells (cmdPlay_0, lbl_0) out of what a screen reader
// sees. Safe to call more than once.
void installAccessibility();

// "Turn: Ann, X" while the round is open, else empty.
QString accessibleTurn(const Match& match);
// "Ann plays X, Bob plays O."
QString accessibleMarks(const Match& match);
// "Ann wins with a spiral: cells 1, 10, 19, 28", or the draw's text.
// Caller guarantees the round is over.
QString accessibleResult(const Match& match);
// How the cells are named, said when the board first takes the focus.
QString boardExplanation();

} // namespace tessarind::ui
