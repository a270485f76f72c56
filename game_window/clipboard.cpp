#include "clipboard.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

namespace tessarind::ui {
namespace {

// An empty clipboard, or one whose owner answers, answers well within this;
// the toolkit gives up on a silent owner only after several seconds.
constexpr qint64 kAnswerWithinMs = 1000;

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

std::optional<QString> clipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QString();
    QElapsedTimer asking;
    asking.start();
    // The forms on offer first: the one question a silent owner can hold up.
    const QStringList forms = data->formats();
    if (forms.isEmpty())
        return asking.elapsed() < kAnswerWithinMs ? std::optional<QString>(QString()) : std::nullopt;
    if (!forms.contains(kPlainText))
        return QString();
    // The toolkit's plain text is UTF-8 where the owner offers it.
    return QString::fromUtf8(data->data(kPlainText));
}

} // namespace tessarind::ui
