// The compiled-in pictures, decoded on first use and kept, plain or as ink on a coloured tile.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QImage>

#include "window/picture.h"

namespace jikaban::ui {

// An uncompressed 24-bit BMP (bottom-up or top-down), the one format the game's pictures are
// stored in, as an RGB32 image; anything else, or a file cut short, is a null image. Decoding
// it here spares start-up Qt's image reader machinery, which costs more than the pixels.
QImage DecodeBmp(QByteArrayView bytes);

class PictureCache {
public:
    // The picture as stored; a null image for "no picture".
    const QImage& Plain(PictureRef ref);
    // A glyph with its paper made transparent and its grey levels turned into ink coverage,
    // so it can be laid on any tile colour.
    const QImage& Ink(PictureRef ref, const QColor& ink);

private:
    QHash<quint8, QImage> plain_;
    QHash<quint64, QImage> ink_;
};

}  // namespace jikaban::ui
