#include "game_icon.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>

namespace tessarind::ui {
namespace {

// One size of the window icon, as make_window_icon writes it.
struct WindowIconSize {
    int side;
    const std::uint32_t* pixels;  // side * side of them
};

#include "window_icon.inc"

} // namespace

QIcon gameIcon()
{
    // Every size at once, when the first window takes the icon: the window
    // system asks for all of them as the window is shown. They are pixels
    // already, so nothing is decoded.
    static const QIcon icon = [] {
        QIcon icon;
        for (const WindowIconSize& size : kWindowIcon)
            icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(size.pixels), size.side,
                                                     size.side, QImage::Format_ARGB32_Premultiplied)));
        return icon;
    }();
    return icon;
}

} // namespace tessarind::ui
