// The captions' pictures, and the check that this machine draws the face as they were drawn.
#include "caption_pictures.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <map>

#include "appearance.h"
#include "window/layout.h"

namespace jikaban::ui {
namespace {

#include "caption_pictures_table.inc"

}  // namespace

// Returns the whole table as a view, for whatever needs every picture rather than the one for a
// given caption.
std::span<const CaptionPicture> CaptionPictures() {
    return kPictures;
}

// Scans the table in order and returns the first entry on which all six keys agree exactly; one
// differing colour, size or stretch gives nullptr, and the label then draws its text. The text is
// compared last, once the cheaper fields already match.
const CaptionPicture* FindCaptionPicture(Ctl label, const QString& text, QSize size, QRgb fore,
                                         QRgb back, int stretch) {
    for (const CaptionPicture& p : kPictures) {
        if (p.label == label && p.size == size && p.fore == fore && p.back == back &&
            p.stretch == stretch && QStringView(p.text) == text) {
            return &p;
        }
    }
    return nullptr;
}

// The runs must describe exactly width × height pixels, as EncodePicture wrote them for an image
// of this size: nothing here checks the count, and the pixels are written as one stretch because
// an RGB32 line has no padding.
QImage PictureOf(const CaptionPicture& picture) {
    // Straight into the window's own format: drawn, it is copied line by line.
    QImage image(picture.size, QImage::Format_RGB32);
    auto* out = reinterpret_cast<QRgb*>(image.bits());  // a line of RGB32 is its width
    for (std::size_t k = 0; k < picture.runs.size();) {
        const unsigned char n = picture.runs[k++];
        if (n >= 128) {
            // A byte of 128 or more repeats the next index: 130 followed by 7 fills three pixels
            // with colour 7.
            out = std::fill_n(out, n - 127, picture.colours[picture.runs[k++]]);
        } else {
            // A byte below 128 is followed by n + 1 literal indices, so 0 carries one pixel and
            // 127 carries 128.
            for (int i = 0; i <= n; ++i) {
                *out++ = picture.colours[picture.runs[k++]];
            }
        }
    }
    return image;
}

// A fixed size, a white ground and a black pen leave the font's rendering as the only thing that
// can change these pixels from one machine to another.
QImage DrawCaptionSample() {
    // Kanji and kana of the captions, off the pixel grid, in the font the window loads anyway.
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(DesignFont(layout::Font{1125, false, false}, 1.0));
    p.drawText(QPointF(0.25, 16), QStringLiteral("字花の"));
    return image;
}

// Every byte of every line counts, so the hash depends on the image's format and size as well as
// its colours.
quint64 PixelHash(const QImage& image) {
    // FNV-1a over the pixels, row by row.
    quint64 h = 14695981039346656037ull;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i) {
            h = (h ^ line[i]) * 1099511628211ull;
        }
    }
    return h;
}

quint64 PicturedSampleHash() {
    return kSampleHash;
}

bool CaptionPicturesHold() {
    // A function-local static, so the sample is drawn and hashed on the first call only; every
    // later call returns that answer.
    static const bool hold = PixelHash(DrawCaptionSample()) == kSampleHash;
    return hold;
}

// Colours are numbered in the order they are first met, and alpha is forced opaque, so pixels that
// differ only in alpha share an index, as PictureOf writes RGB32.
std::optional<EncodedPicture> EncodePicture(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    EncodedPicture e;
    std::map<QRgb, unsigned char> index;
    std::vector<unsigned char> indices;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto [at, added] = index.try_emplace(c, static_cast<unsigned char>(e.colours.size()));
            if (added) {
                // A 257th distinct colour ends the encoding before its wrapped index is ever used.
                if (e.colours.size() == 256) {
                    return std::nullopt;
                }
                e.colours.push_back(c);
            }
            indices.push_back(at->second);
        }
    }
    // Three or more equal indices in a row become a repeat run of up to 128, byte 127 + count;
    // anything shorter goes into a literal run. For 1,2,3,3,3 the output is 1,1,2 then 130,3.
    for (std::size_t k = 0; k < indices.size();) {
        std::size_t same = 1;
        while (k + same < indices.size() && same < 128 && indices[k + same] == indices[k]) {
            ++same;
        }
        if (same >= 3) {
            e.runs.push_back(static_cast<unsigned char>(127 + same));
            e.runs.push_back(indices[k]);
            k += same;
            continue;
        }
        // Indices up to the next run of three alike.
        std::size_t n = 0;
        // A literal run stops before a triple, so 4,4,5 stays one literal run while 4,4,4 is left
        // for a repeat run.
        while (k + n < indices.size() && n < 128 &&
               !(k + n + 2 < indices.size() && indices[k + n] == indices[k + n + 1] &&
                 indices[k + n] == indices[k + n + 2])) {
            ++n;
        }
        n = std::max<std::size_t>(n, 1);
        e.runs.push_back(static_cast<unsigned char>(n - 1));
        e.runs.insert(e.runs.end(), indices.begin() + static_cast<std::ptrdiff_t>(k),
                      indices.begin() + static_cast<std::ptrdiff_t>(k + n));
        k += n;
    }
    return e;
}

}  // namespace jikaban::ui
