#include "design_units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <cmath>
#include <tuple>

namespace tessarind::ui {
namespace {

// Return and Enter press a focused button, as Space does.
class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

QObject* returnPresses()
{
    static ReturnPresses* filter = new ReturnPresses(qApp);
    return filter;
}

QString fixedText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

// The figure of the board, as the scalable icon draws it.
constexpr int kLargestSmallIcon = 24;

// The small form (16 to 24 pixels) keeps only what still reads at that size:
// the rim, one ring, two spokes, one X and one O, as tessarind-small.svg.
void drawSmallIcon(QPainter& p)
{
    p.scale(1 / 16.0, 1 / 16.0);
    const QPointF c(8, 8);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(kCyan);
    p.drawEllipse(c, 7.25, 7.25);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3, 3);
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.setPen(QPen(Qt::red, 1.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 2.9), QPointF(13, 5.9));
    p.drawLine(QPointF(13, 2.9), QPointF(10, 5.9));
    p.setPen(QPen(Qt::blue, 1.3));
    p.drawEllipse(QPointF(4.6, 11.4), 1.6, 1.6);
}

// The full form, as tessarind.svg.
void drawLargeIcon(QPainter& p)
{
    p.scale(1 / 256.0, 1 / 256.0);
    const QPointF c(128, 128);
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(kCyan);
    p.drawEllipse(c, 124, 124);
    p.setPen(QPen(Qt::black, 5));
    p.setBrush(Qt::NoBrush);
    for (double r : {89.0, 54.0, 26.0})
        p.drawEllipse(c, r, r);
    for (double a = 0; a < 180; a += 45) {
        const QPointF d(124 * std::cos(a * M_PI / 180), 124 * std::sin(a * M_PI / 180));
        p.drawLine(c - d, c + d);
    }
    p.setPen(QPen(Qt::red, 9, Qt::SolidLine, Qt::RoundCap));
    for (const auto& [x, y, w] : {std::tuple{134, 104, 12}, {160, 120, 14}, {172, 158, 16}, {146, 210, 18}}) {
        p.drawLine(QPointF(x, y), QPointF(x + w, y + w));
        p.drawLine(QPointF(x + w, y), QPointF(x, y + w));
    }
    p.setPen(QPen(Qt::blue, 8));
    for (const auto& [x, y, r] : {std::tuple{74, 92, 10}, {44, 150, 11}, {95, 200, 11}})
        p.drawEllipse(QPointF(x, y), r, r);
}

QPixmap drawnIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side, side);
    if (side <= kLargestSmallIcon)
        drawSmallIcon(p);
    else
        drawLargeIcon(p);
    return pixmap;
}

} // namespace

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
    // Text on the cyan is black in every state, whatever the desktop's theme
    // makes of the text colour; a control that shows its text in another
    // colour sets that colour itself.
    palette.setColor(QPalette::WindowText, Qt::black);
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
    button->installEventFilter(returnPresses());
    return button;
}

bool textFits(const QWidget* control)
{
    const QString text = fixedText(control);
    const QFontMetricsF metrics(control->font());
    if (qobject_cast<const QAbstractButton*>(control)) {
        const QStyle* style = control->style();
        const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
        return metrics.horizontalAdvance(text) <= control->width() - margins
            && metrics.height() <= control->height() - margins;
    }
    // A label wraps at blanks within its box.
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, control->width(), 1e6),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return needed.width() <= control->width() && needed.height() <= control->height();
}

void fitFixedText(QWidget* control)
{
    QFont font = control->font();
    while (!textFits(control) && font.pointSizeF() > 4) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        control->setFont(font);
    }
}

QIcon gameIcon()
{
    static const QIcon icon = [] {
        QIcon drawn;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            drawn.addPixmap(drawnIcon(side));
        return QIcon::fromTheme(QStringLiteral("tessarind"), drawn);
    }();
    return icon;
}

} // namespace tessarind::ui
