#include "game_icon.h"

#include <QDir>

namespace tessarind::ui {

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
