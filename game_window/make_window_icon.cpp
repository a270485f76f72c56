// Writes the window icon's sizes as pixels for the program to build in:
//
//     make_window_icon 16x16/tessarind.png 22x22/tessarind.png ... > window_icon.inc
//
// Each file becomes one row of premultiplied ARGB words, so that showing a
// window decodes nothing: no image reader, no PNG or zlib code is needed.
#include <QImage>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    std::printf("// Made by make_window_icon from the drawn icons: each size's pixels,\n"
                "// premultiplied ARGB, row by row, then the sizes.\n");
    std::vector<int> sides;
    for (int i = 1; i < argc; ++i) {
        const QImage image = QImage(QString::fromLocal8Bit(argv[i]), "png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull() || image.width() != image.height()) {
            std::fprintf(stderr, "make_window_icon: %s is no square PNG\n", argv[i]);
            return 1;
        }
        std::printf("constexpr std::uint32_t kWindowIcon%d[] = {", image.width());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                std::printf("%s0x%08xu", x + y ? "," : "", row[x]);
        }
        std::printf("};\n");
        sides.push_back(image.width());
    }
    std::printf("constexpr WindowIconSize kWindowIcon[] = {");
    for (std::size_t i = 0; i < sides.size(); ++i)
        std::printf("%s{%d, kWindowIcon%d}", i ? ", " : "", sides[i], sides[i]);
    std::printf("};\n");
    return std::ferror(stdout) ? 1 : 0;
}
