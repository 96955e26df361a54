// Writes the window icon's pixels as C++ source, at build time:
//
//   maruclock_icon_pixels OUTPUT.cpp ICON.png...
//
// Each icon is square. The source defines kAppIcon (src/platform/AppIconPixels.h):
// the pixels as Qt reads them from the PNG (QImage::Format_ARGB32), so that the
// clock shows the same icon without decoding a PNG.
#include <QImage>
#include <QString>

#include <cstdio>
#include <memory>

namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

bool writeIcon(std::FILE* out, const QImage& icon, int index)
{
    std::fprintf(out, "constexpr std::uint32_t kSize%d[] = {", index);
    for (int y = 0; y < icon.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
        for (int x = 0; x < icon.width(); ++x)
            std::fprintf(out, "%s0x%08x,", x % 8 == 0 ? "\n    " : " ", static_cast<unsigned>(row[x]));
    }
    return std::fprintf(out, "\n};\n") > 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: maruclock_icon_pixels OUTPUT.cpp ICON.png...\n", stderr);
        return 2;
    }
    const File out(std::fopen(argv[1], "w"), &std::fclose);
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Written by maruclock_icon_pixels (data/IconPixels.cpp) from the icon's PNG files.\n"
               "#include \"platform/AppIconPixels.h\"\n\n"
               "namespace maruclock {\n\nnamespace {\n\n",
        out.get());
    QString sizes;
    for (int i = 2; i < argc; ++i) {
        const QImage icon = QImage(QString::fromLocal8Bit(argv[i]), "png").convertToFormat(QImage::Format_ARGB32);
        if (icon.isNull() || icon.width() != icon.height()) {
            std::fprintf(stderr, "maruclock_icon_pixels: %s is no square PNG image\n", argv[i]);
            return 1;
        }
        writeIcon(out.get(), icon, i - 2);
        sizes += QStringLiteral("{%1, kSize%2}, ").arg(icon.width()).arg(i - 2);
    }
    std::fprintf(out.get(),
        "\nconstexpr IconPixels kSizes[] = {%s};\n\n} // namespace\n\n"
        "const std::span<const IconPixels> kAppIcon(kSizes);\n\n} // namespace maruclock\n",
        qPrintable(sizes));
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
