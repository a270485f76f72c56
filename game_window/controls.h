// The labels and push buttons both windows are made of, as the design
// describes them.
#pragma once

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include "match.h"

#include <optional>
#include <string>

namespace tessarind::ui {

// A label as both windows use them: plain text only (a name is never read as
// markup), drawn from the top-left corner, wrapped at blanks and cut off at
// the edges of its fixed box, on cyan.
// `made`, when given, is the label to set up (of a class of its own).
QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  const QRect& box, const QFont& font, QLabel* made = nullptr);

// A push button as both windows use them. Return presses it, as Space does.
QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text,
                        const QRect& box, const QFont& font, QPushButton* made = nullptr);

// A match's text colour on a control; unset is the design-time colour,
// black on the cyan, as a slot is unset again when a move that set it is
// taken back. Changes nothing when the colour is the control's already.
void setTextColour(QWidget* widget, const std::optional<Rgb>& colour);
// A match's text on a label, when it differs from what the label shows.
void setText(QLabel* label, const std::string& text);

// Ctrl+Q, the desktop's quit key, on the whole window; the caller connects
// what it does.
QAction* addQuitKey(QWidget* window);

} // namespace tessarind::ui
