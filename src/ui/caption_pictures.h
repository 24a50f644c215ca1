// Captions drawn ahead of time at the designed size, as the window opens with them.
#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "window/controls.h"

namespace jikaban::ui {

// A label's pixels at the designed size, caption and background, where the face draws as it did
// when they were drawn: the window opens without rendering a glyph of its captions. The label
// keeps its text for the screen reader, and draws it as text wherever anything differs.
struct CaptionPicture {
    Ctl label;
    std::u16string_view text;
    QSize size;
    QRgb fore = 0;
    QRgb back = 0;
    int stretch = 100;  // of the fitted font
    std::span<const QRgb> colours;
    std::span<const unsigned char> runs;  // colour indices (EncodePicture)
};

std::span<const CaptionPicture> CaptionPictures();

// The picture of `text` on `label` as it stands, or none.
const CaptionPicture* FindCaptionPicture(Ctl label, const QString& text, QSize size, QRgb fore,
                                         QRgb back, int stretch);

QImage PictureOf(const CaptionPicture& picture);

// Whether the pictures may stand for the captions here: a sample of the designed face, drawn now,
// is the sample drawn with the pictures. Checked once.
bool CaptionPicturesHold();

// The sample, and the hash of its pixels the pictures were drawn with.
QImage DrawCaptionSample();
quint64 PixelHash(const QImage& image);
quint64 PicturedSampleHash();

// An image's pixels as a picture holds them: its colours, and runs of indices into them, each a
// byte n then, for n of 128 or more, one index repeated n - 127 times, otherwise n + 1 indices.
// None for an image of more than 256 colours.
struct EncodedPicture {
    std::vector<QRgb> colours;
    std::vector<unsigned char> runs;
};
std::optional<EncodedPicture> EncodePicture(const QImage& image);

}  // namespace jikaban::ui
