#include "design_units.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPalette>
#include <QStyle>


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
    // Each size is read from the program's resources only when a window
    // system asks for it; the sizes are those the build put there.
    static const QIcon icon = [] {
        QIcon icon;
        const QDir sizes(QStringLiteral(":/icons"));
        for (const QString& size : sizes.entryList(QDir::Dirs)) {
            const int side = size.section(QLatin1Char('x'), 0, 0).toInt();
            icon.addFile(sizes.filePath(size + QStringLiteral("/tessarind.png")), QSize(side, side));
        }
        return icon;
    }();
    return icon;
}

} // namespace tessarind::ui
