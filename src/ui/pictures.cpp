// Decoding and colouring the compiled-in pictures.
#include "pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QResource>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace jikaban::ui {
namespace {

// Reads a little-endian 16-bit value at `at` with no bounds check, so callers check the length
// first; the bytes 0x28 0x00 give 40.
std::uint32_t U16(QByteArrayView b, qsizetype at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
// Joins two little-endian halves, low half first; the bytes 36 00 00 00 give 54.
std::uint32_t U32(QByteArrayView b, qsizetype at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// The designed-size BMP. Sets are numbered from 1 in the path and slots as they stand, so set 0,
// slot 7 gives ":/glyphs/set1/slot7.bmp".
QString ResourcePath(PictureRef ref) {
    if (ref.IsDecoration()) {
        return QStringLiteral(":/decoration.bmp");
    }
    return QStringLiteral(":/glyphs/set%1/slot%2.bmp").arg(ref.GlyphSet() + 1).arg(ref.GlyphSlot());
}

// The larger renditions the generator writes, as multiples of the designed size: the kanji at
// 80, 120 and 160 px, the decorative picture at twice and four times its size.
constexpr std::array<int, 3> kGlyphRenditions{2, 3, 4};
// Both lists must stay in ascending order: SourcePath takes the first multiple that fits and falls
// back to the last one as the largest.
constexpr std::array<int, 2> kDecorationRenditions{2, 4};

// Glyph renditions are named by their pixel side and the decoration by its multiple; a glyph at
// multiple 3 gives "slot7-120.png".
QString RenditionPath(PictureRef ref, int multiple) {
    if (ref.IsDecoration()) {
        return QStringLiteral(":/decoration-%1x.png").arg(multiple);
    }
    return QStringLiteral(":/glyphs/set%1/slot%2-%3.png")
        .arg(ref.GlyphSet() + 1)
        .arg(ref.GlyphSlot())
        .arg(40 * multiple);
}

QSize DesignedSize(PictureRef ref) {
    return ref.IsDecoration() ? QSize(135, 192) : QSize(40, 40);
}

// A 32-bit image drawn to `size` by the nearest pixel: the source pixel under each device
// pixel's centre. Qt's FastTransformation does the same through its general transform, at
// several times the cost, which a step of a resize pays for every picture shown.
QImage NearestScaled(const QImage& source, QSize size) {
    QImage out(size, source.format());
    QVarLengthArray<int, 256> columns(size.width());
    for (int x = 0; x < size.width(); ++x) {
        // Each column is the source pixel under the centre (x + 0.5) of device pixel x, computed
        // in doubled integers with no floating point and done once, since every row shares it.
        // From 120 to 50 px, x 0 maps to 1 and x 49 to 118; the index always stays below the
        // source width.
        columns[x] = static_cast<int>((2LL * x + 1) * source.width() / (2LL * size.width()));
    }
    for (int y = 0; y < size.height(); ++y) {
        const int from = static_cast<int>((2LL * y + 1) * source.height() / (2LL * size.height()));
        // Rows are read as 32-bit pixels, so the source must be RGB32 or ARGB32_Premultiplied, as
        // every caller's is; `out` keeps the same format.
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            row[x] = in[columns[x]];
        }
    }
    return out;
}

}  // namespace

// Rounds to the nearest pixel and never returns less than 1: a 40 px glyph at 1.25 is 50 px, and
// at 0.01 it is 1 px, not 0.
QSize DeviceSize(QSize designed, double factor) {
    return {std::max(1, static_cast<int>(std::lround(designed.width() * factor))),
            std::max(1, static_cast<int>(std::lround(designed.height() * factor)))};
}

// The designed picture serves any size up to its own. A 50 px glyph takes the 80 px rendition
// (multiple 2), and a 200 px glyph, which no rendition covers, takes the 160 px one.
QString SourcePath(PictureRef ref, QSize device) {
    if (ref.IsNone()) {
        return {};
    }
    const QSize designed = DesignedSize(ref);
    if (device.width() <= designed.width() && device.height() <= designed.height()) {
        return ResourcePath(ref);
    }
    const auto renditions = ref.IsDecoration() ? std::span<const int>(kDecorationRenditions)
                                               : std::span<const int>(kGlyphRenditions);
    for (const int multiple : renditions) {
        if (device.width() <= designed.width() * multiple &&
            device.height() <= designed.height() * multiple) {
            return RenditionPath(ref, multiple);
        }
    }
    return RenditionPath(ref, renditions.back());
}

QImage DecodeBmp(QByteArrayView bytes) {
    // BITMAPFILEHEADER (14 bytes), then a BITMAPINFOHEADER or a later, longer version of it.
    constexpr qsizetype kHeaders = 14 + 40;
    constexpr std::int32_t kMaxSide = 1 << 14;
    // The checks are, in order: the "BM" signature, an info header of at least 40 bytes, 1 plane,
    // 24 bits per pixel, and compression 0 (uncompressed).
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M' || U32(bytes, 14) < 40 ||
        U16(bytes, 26) != 1 || U16(bytes, 28) != 24 || U32(bytes, 30) != 0) {
        return {};
    }
    const auto width = static_cast<std::int32_t>(U32(bytes, 18));
    const auto height = static_cast<std::int32_t>(U32(bytes, 22));  // negative: top-down
    // Capping each side at 16384 keeps width × 3 and the row arithmetic below well inside range.
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) {
        return {};
    }
    const int rows = height < 0 ? -height : height;
    // BMP rows are padded to 4 bytes, so a width of 135 takes 405 bytes rounded up to 408.
    const qsizetype stride = (qsizetype{width} * 3 + 3) / 4 * 4;
    const qsizetype offset = U32(bytes, 10);
    // Dividing rather than multiplying stride by rows checks that every row fits in the bytes
    // after `offset` without overflowing.
    if (offset < kHeaders || offset > bytes.size() || (bytes.size() - offset) / stride < rows) {
        return {};
    }
    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        // A positive height stores the bottom row first, so image row 0 comes from stored row rows
        // − 1; the pixels are stored blue, green, red.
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

// The format is fixed so no plugin is probed; a failed read gives a null image.
QImage DecodePng(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Each picture is decoded once and kept for the cache's life, keyed by its id. "No picture" or a
// failed decode is kept as a null image, so it is not tried again.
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
    // The id takes the high 32 bits and the colour's RGB the low 32, so each pair of picture and
    // ink has its own entry.
    const quint64 key = (quint64{ref.Id()} << 32) | ink.rgb();
    auto it = ink_.find(key);
    if (it == ink_.end()) {
        it = ink_.insert(key, Inked(Plain(ref), ink));
    }
    return *it;
}

const QImage& PictureCache::Plain(PictureRef ref, double factor) {
    // KeepOnly runs first, so the sized caches hold pictures for this factor only and can be keyed
    // by id alone. At factor 1.5 a glyph is 60 px and is drawn down from the 80 px rendition.
    KeepOnly(factor);
    const QSize device = DeviceSize(DesignedSize(ref), factor);
    if (ref.IsNone() || device == DesignedSize(ref)) {
        return Plain(ref);
    }
    auto it = sized_plain_.find(ref.Id());
    if (it == sized_plain_.end()) {
        QImage source = Source(ref, SourcePath(ref, device));
        // A rendition already at the device size (a glyph at factor 2) is used as it stands.
        // Smooth scaling is converted back to RGB32 because Inked and NearestScaled expect it.
        if (source.size() != device && !source.isNull()) {
            // This notes any nearest-pixel picture, so that EndResize drops it for a smooth one.
            sized_quickly_ = sized_quickly_ || resizing_;
            source = resizing_
                         ? NearestScaled(source, device)
                         : source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
        }
        it = sized_plain_.insert(ref.Id(), source);
    }
    return *it;
}

const QImage& PictureCache::Ink(PictureRef ref, const QColor& ink, double factor) {
    KeepOnly(factor);
    const QSize device = DeviceSize(DesignedSize(ref), factor);
    if (ref.IsNone() || device == DesignedSize(ref)) {
        return Ink(ref, ink);
    }
    const quint64 key = (quint64{ref.Id()} << 32) | ink.rgb();
    auto it = sized_ink_.find(key);
    if (it == sized_ink_.end()) {
        QImage inked;
        // During a resize, when the rendition needs scaling, the rendition is inked once and each
        // size takes its nearest pixels. Otherwise the sized plain picture is inked.
        if (resizing_) {
            const QString path = SourcePath(ref, device);
            if (Source(ref, path).size() != device) {
                inked = QuicklyInked(ref, ink, path, device);
            }
        }
        if (inked.isNull()) {
            inked = Inked(Plain(ref, factor), ink);
        }
        it = sized_ink_.insert(key, inked);
    }
    return *it;
}

QImage PictureCache::QuicklyInked(PictureRef ref, const QColor& ink, const QString& path,
                                  QSize device) {
    // Inking goes pixel by pixel, so inking the rendition and then taking the nearest pixels
    // draws what taking them and then inking would: each rendition is inked once a resize.
    auto kept = inked_renditions_.find({path, ink.rgb()});
    // Keyed by rendition path and ink colour.
    if (kept == inked_renditions_.end()) {
        kept = inked_renditions_.insert({path, ink.rgb()}, Inked(Source(ref, path), ink));
    }
    // This is set so that EndResize lets this image go and it is drawn smoothly afterwards.
    sized_quickly_ = true;
    return NearestScaled(*kept, device);
}

QImage PictureCache::Source(PictureRef ref, const QString& path) {
    // The designed picture comes from the Plain cache. A rendition is kept only while resizing,
    // until ReleaseRenditions.
    if (path == ResourcePath(ref)) {
        return Plain(ref);
    }
    if (const auto kept = renditions_.constFind(path); kept != renditions_.cend()) {
        return *kept;
    }
    const QResource resource(path);
    QImage decoded = DecodePng(resource.uncompressedData());
    // Outside a resize a rendition is needed again only when the window's scale changes.
    if (resizing_) {
        renditions_.insert(path, decoded);
    }
    return decoded;
}

void PictureCache::BeginResize() {
    resizing_ = true;
}

// Only nearest-pixel pictures force the sized caches to be emptied. The kept renditions stay, so
// the smooth redraw need not decode them again.
bool PictureCache::EndResize() {
    resizing_ = false;
    const bool quickly = sized_quickly_;
    if (quickly) {
        sized_quickly_ = false;
        sized_plain_.clear();
        sized_ink_.clear();
    }
    return quickly;
}

void PictureCache::ReleaseRenditions() {
    renditions_.clear();
    inked_renditions_.clear();
}

// Counts the sized caches and the kept renditions, but not the designed pictures in plain_ and
// ink_.
qsizetype PictureCache::SizedBytes() const {
    qsizetype bytes = 0;
    for (const QImage& image : sized_plain_) {
        bytes += image.sizeInBytes();
    }
    for (const QImage& image : sized_ink_) {
        bytes += image.sizeInBytes();
    }
    for (const QImage& image : renditions_) {
        bytes += image.sizeInBytes();
    }
    for (const QImage& image : inked_renditions_) {
        bytes += image.sizeInBytes();
    }
    return bytes;
}

QImage PictureCache::Inked(const QImage& source, const QColor& ink) {
    // source is RGB32, as DecodeBmp and the sizing above make every picture.
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int red = ink.red(), green = ink.green(), blue = ink.blue();
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            // Coverage is the inverse of the weighted grey level: white paper (255) gives alpha 0,
            // black gives 255 and mid grey 128 gives 127.
            const int coverage = 255 - qGray(in[x]);  // white paper is no ink at all
            // The ink colour is premultiplied by coverage, to suit the ARGB32_Premultiplied
            // output.
            dst[x] = qPremultiply(qRgba(red, green, blue, coverage));
        }
    }
    return out;
}

void PictureCache::KeepOnly(double factor) {
    // Any change of factor, compared exactly, drops every sized picture. Nothing scaled quickly
    // remains after that, but the kept renditions stay.
    if (factor != sized_factor_) {
        sized_factor_ = factor;
        sized_quickly_ = false;
        sized_plain_.clear();
        sized_ink_.clear();
    }
}

}  // namespace jikaban::ui
