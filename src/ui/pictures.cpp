// Decoding and colouring the compiled-in pictures.
#include "pictures.h"

#include <QResource>
#include <QString>
#include <cstdint>

namespace jikaban::ui {
namespace {

std::uint32_t U16(QByteArrayView b, qsizetype at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t U32(QByteArrayView b, qsizetype at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

QString ResourcePath(PictureRef ref) {
    if (ref.IsDecoration()) {
        return QStringLiteral(":/decoration.bmp");
    }
    return QStringLiteral(":/glyphs/set%1/slot%2.bmp").arg(ref.GlyphSet() + 1).arg(ref.GlyphSlot());
}

}  // namespace

QImage DecodeBmp(QByteArrayView bytes) {
    // BITMAPFILEHEADER (14 bytes), then a BITMAPINFOHEADER or a later, longer version of it.
    constexpr qsizetype kHeaders = 14 + 40;
    constexpr std::int32_t kMaxSide = 1 << 14;
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M' || U32(bytes, 14) < 40 ||
        U16(bytes, 26) != 1 || U16(bytes, 28) != 24 || U32(bytes, 30) != 0) {
        return {};
    }
    const auto width = static_cast<std::int32_t>(U32(bytes, 18));
    const auto height = static_cast<std::int32_t>(U32(bytes, 22));  // negative: top-down
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) {
        return {};
    }
    const int rows = height < 0 ? -height : height;
    const qsizetype stride = (qsizetype{width} * 3 + 3) / 4 * 4;
    const qsizetype offset = U32(bytes, 10);
    if (offset < kHeaders || offset > bytes.size() || (bytes.size() - offset) / stride < rows) {
        return {};
    }
    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        const int stored = height > 0 ? rows - 1 - y : y;
        const auto* in =
            reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset + stride * stored;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3) {
            out[x] = qRgb(in[2], in[1], in[0]);
        }
    }
    return image;
}

const QImage& PictureCache::Plain(PictureRef ref) {
    auto it = plain_.find(ref.Id());
    if (it == plain_.end()) {
        QImage image;
        if (!ref.IsNone()) {
            const QResource resource(ResourcePath(ref));
            image = DecodeBmp(resource.uncompressedData());
        }
        it = plain_.insert(ref.Id(), image);
    }
    return *it;
}

const QImage& PictureCache::Ink(PictureRef ref, const QColor& ink) {
    const quint64 key = (quint64{ref.Id()} << 32) | ink.rgb();
    auto it = ink_.find(key);
    if (it == ink_.end()) {
        const QImage& source = Plain(ref);  // RGB32, as DecodeBmp makes every picture
        QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
        const int red = ink.red(), green = ink.green(), blue = ink.blue();
        for (int y = 0; y < source.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const int coverage = 255 - qGray(in[x]);  // white paper is no ink at all
                dst[x] = qPremultiply(qRgba(red, green, blue, coverage));
            }
        }
        it = ink_.insert(key, out);
    }
    return *it;
}

}  // namespace jikaban::ui
