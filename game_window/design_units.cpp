#include "design_units.h"

#include <QPalette>

namespace tessarind::ui {

void registerFontFaces()
{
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
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void paintCyan(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kCyan);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& text,
                  const QRect& box, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    label->setGeometry(box);
    label->setText(text);
    paintCyan(label);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& objectName, const QString& text,
                        const QRect& box, const QFont& font)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFont(font);
    button->setGeometry(box);
    button->setAutoDefault(false);
    return button;
}

} // namespace tessarind::ui
