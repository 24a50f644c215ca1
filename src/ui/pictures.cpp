// Decoding and colouring the compiled-in pictures.
#include "pictures.h"

#include <QImageReader>
#include <QString>

namespace jikaban::ui {
namespace {

QString ResourcePath(PictureRef ref) {
    if (ref.IsDecoration()) {
        return QStringLiteral(":/decoration.bmp");
    }
    return QStringLiteral(":/glyphs/set%1/slot%2.bmp").arg(ref.GlyphSet() + 1).arg(ref.GlyphSlot());
}

}  // namespace

const QImage& PictureCache::Plain(PictureRef ref) {
    auto it = plain_.find(ref.Id());
    if (it == plain_.end()) {
        QImage image;
        if (!ref.IsNone()) {
            // Every picture is a BMP, which Qt decodes itself: asking the image plugins first
            // would load all of them, and libjpeg with them.
            QImageReader reader(ResourcePath(ref), "bmp");
            reader.setAutoDetectImageFormat(false);
            image = reader.read();
        }
        it = plain_.insert(ref.Id(), image);
    }
    return *it;
}

const QImage& PictureCache::Ink(PictureRef ref, const QColor& ink) {
    const quint64 key = (quint64{ref.Id()} << 32) | ink.rgb();
    auto it = ink_.find(key);
    if (it == ink_.end()) {
        const QImage source = Plain(ref).convertToFormat(QImage::Format_RGB32);
        QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const int coverage = 255 - qGray(in[x]);  // white paper is no ink at all
                dst[x] = qPremultiply(qRgba(ink.red(), ink.green(), ink.blue(), coverage));
            }
        }
        it = ink_.insert(key, out);
    }
    return *it;
}

}  // namespace jikaban::ui
