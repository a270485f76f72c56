/*
 * Registers application-wide substitute families for the two design faces, which Qt consults when
 * a font from designFont() names a missing one.
 */
#include "fonts.h"

#include <QStringList>

namespace tessarind::ui {

void registerFontFaces()
{
    // The static's initialiser runs on the first call only; later calls leave Qt's table alone.
    static const bool done = [] {
        QFont::insertSubstitutions(kCalligraph, {QStringLiteral("TeX Gyre Chorus"),
                                                 QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(kSansSerif, {QStringLiteral("Liberation Sans"),
                                                QStringLiteral("DejaVu Sans")});
        return true;
    }();
    (void)done;
}

QFont designFont(const QString& face, double points, bool bold)
{
    QFont font(face);
    // Keeps fractional sizes such as 8.25, which the integer setPointSize() cannot hold.
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

} // namespace tessarind::ui
