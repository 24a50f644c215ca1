// The compiled-in pictures, decoded on first use and kept, plain or as ink on a coloured tile, at
// the designed size or drawn for any other.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <utility>

#include "window/picture.h"

namespace jikaban::ui {

// An uncompressed 24-bit BMP (bottom-up or top-down), the one format the game's pictures are
// stored in, as an RGB32 image; anything else, or a file cut short, is a null image. Decoding
// it here spares start-up Qt's image reader machinery, which costs more than the pixels.
QImage DecodeBmp(QByteArrayView bytes);

// A PNG (the larger renditions), as an RGB32 image, read by Qt's own PNG reader alone: asked to
// guess, Qt's image reader first loads every image format plugin installed to ask whether it
// reads PNG, and each plugin its libraries.
QImage DecodePng(const QByteArray& bytes);

// The picture's size in device pixels when drawn factor times its designed size (the window's
// scale times the screen's device pixel ratio): rounded, and never empty.
QSize DeviceSize(QSize designed, double factor);

// Which stored picture a size is drawn from: the designed one exactly at its own size, otherwise
// the smallest rendition at least as large, or the largest there is. An empty string for "no
// picture".
QString SourcePath(PictureRef ref, QSize device);

class PictureCache {
public:
    // The picture as stored, the one the controls refer to; a null image for "no picture".
    const QImage& Plain(PictureRef ref);
    // A glyph with its paper made transparent and its grey levels turned into ink coverage,
    // so it can be laid on any tile colour.
    const QImage& Ink(PictureRef ref, const QColor& ink);

    // The same, factor times the designed size, in device pixels. Exactly at 1 the designed
    // picture itself; otherwise drawn down from the nearest larger rendition, so no size
    // enlarges a picture that has a finer one: smoothly, or while a resize is under way by the
    // nearest pixel. Only the most recent factor's pictures are kept, so resizing the window
    // does not pile them up.
    const QImage& Plain(PictureRef ref, double factor);
    const QImage& Ink(PictureRef ref, const QColor& ink, double factor);

    // A resize by the window's edge asks for a new size at every step, and decoding and
    // smoothing the renditions cost more than the rest of the step: until EndResize, pictures at
    // a new size are scaled by the nearest pixel, and each rendition is decoded once and kept.
    void BeginResize();
    // The size rests. Returns whether pictures were scaled quickly at this size: they are let
    // go, to be drawn smoothly when next asked for.
    bool EndResize();
    // Lets the kept renditions go, once the pictures at the resting size are drawn from them.
    void ReleaseRenditions();
    // Bytes of pixels held besides the designed pictures: pictures at other sizes and the
    // renditions kept for them.
    qsizetype SizedBytes() const;

private:
    static QImage Inked(const QImage& source, const QColor& ink);
    // A glyph inked at a size during a resize, by the nearest pixel from its rendition (`path`,
    // of another size) inked once.
    QImage QuicklyInked(PictureRef ref, const QColor& ink, const QString& path, QSize device);
    void KeepOnly(double factor);
    // A rendition decoded, or the designed picture.
    QImage Source(PictureRef ref, const QString& path);

    QHash<quint8, QImage> plain_;
    QHash<quint64, QImage> ink_;
    double sized_factor_ = 1.0;
    QHash<quint8, QImage> sized_plain_;
    QHash<quint64, QImage> sized_ink_;
    bool resizing_ = false;
    bool sized_quickly_ = false;  // some picture at sized_factor_ is scaled by the nearest pixel
    QHash<QString, QImage> renditions_;
    QHash<std::pair<QString, QRgb>, QImage> inked_renditions_;  // by rendition and ink
};

}  // namespace jikaban::ui
