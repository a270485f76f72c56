// The faces the design names, mapped onto installed ones, and the fonts of
// the controls made from them.
#pragma once

#include <QFont>
#include <QString>

namespace tessarind::ui {

// The design names its faces; these map them onto installed ones. Safe to call
// more than once.
void registerFontFaces();

// A regular or bold face of the given design name and size in points.
QFont designFont(const QString& face, double points, bool bold = false);

inline const QString kCalligraph = QStringLiteral("Calligraph421 BT");
inline const QString kSansSerif = QStringLiteral("MS Sans Serif");

} // namespace tessarind::ui
