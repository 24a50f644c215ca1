// Drawing tiles, and keeping the drawn ones to copy.
#include "tile_painting.h"

#include <cmath>
#include <cstdint>

#include "appearance.h"

namespace jikaban::ui {
namespace {

// Past this many bytes of drawn tiles the images start over: a long game at a large scale sees
// many looks of notes, and only the board's current ones are worth keeping.
constexpr std::size_t kMostBytes = std::size_t{8} << 20;

std::size_t Mix(std::size_t seed, std::uint64_t value) {
    return (seed ^ value) * 0x100000001B3ull;
}

}  // namespace

void PaintTile(QPainter& p, const QRect& area, const TileLook& look, double scale,
               const NoteLegend& legend, PictureCache& pictures) {
    const QColor back = ToQColor(look.back);
    p.fillRect(area, back);
    // A glyph on a coloured tile shows the tile's colour as its paper; anything else is drawn
    // as stored.
    const bool onTile = look.picture.IsGlyph() && !IsSystemColour(look.back);
    const QColor ink = onTile ? InkOn(back) : QColor();
    PaintMarks(p, area, look.marks, scale, legend, ink);
    if (look.marks.done) {
        PaintDoneBadge(p, area, scale);
    }
    if (!look.picture.IsNone()) {
        // The picture comes already drawn to the device pixels it covers, so it is copied 1:1;
        // smoothing only matters for a fractional device pixel ratio.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter's own scale to device pixels, which is also right when the tile is drawn
        // into an image of another pixel ratio than its screen's.
        const double ratio = p.deviceTransform().m11();
        const double factor = scale * ratio;
        // Pictures start at the tile's top left corner and are clipped by it.
        const QImage& image =
            onTile ? pictures.Ink(look.picture, ink, factor) : pictures.Plain(look.picture, factor);
        const QRectF at(area.topLeft(), QSizeF(image.width() / ratio, image.height() / ratio));
        if (QRectF(area).contains(at)) {
            p.drawImage(at, image);
        } else if (!image.isNull()) {
            p.save();
            p.setClipRect(area, Qt::IntersectClip);
            p.drawImage(at, image);
            p.restore();
        }
    }
}

std::size_t TileImages::KeyHash::operator()(const Key& k) const {
    const TileMarks& m = k.look.marks;
    const std::uint64_t flags = std::uint64_t{m.cursor} | std::uint64_t{m.highlight} << 1 |
                                std::uint64_t{m.chosen} << 2 | std::uint64_t{m.done} << 3 |
                                std::uint64_t{m.flash} << 4 | std::uint64_t{m.given} << 5 |
                                std::uint64_t{m.veil} << 6 | std::uint64_t{m.wave} << 7 |
                                std::uint64_t{m.tint} << 8 | std::uint64_t{m.crowned} << 9;
    std::size_t h = 0xCBF29CE484222325ull;
    h = Mix(h, k.look.back);
    h = Mix(h, k.look.picture.Id());
    h = Mix(h, flags | std::uint64_t{m.notes} << 16 | std::uint64_t{m.conflicts} << 32);
    h = Mix(h, static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height));
    return Mix(h, static_cast<std::uint64_t>(k.ratio));
}

void TileImages::Paint(QPainter& p, const QRect& area, const TileLook& look, double scale,
                       const NoteLegend& legend, PictureCache& pictures) {
    const double ratio = p.deviceTransform().m11();
    const int whole = static_cast<int>(std::lround(ratio));
    if (whole < 1 || std::abs(ratio - whole) > 1e-9 || p.deviceTransform().isRotating()) {
        PaintTile(p, area, look, scale, legend, pictures);
        return;
    }
    const Key key{look, area.width(), area.height(), whole};
    auto found = images_.find(key);
    if (found == images_.end()) {
        const std::size_t bytes = std::size_t(area.width()) * area.height() * 4 * whole * whole;
        if (bytes_ + bytes > kMostBytes) {
            Clear();
        }
        // Drawn in the scratch image and copied out: an image once painted into keeps its paint
        // engine, a few kilobytes each, which only the scratch image need keep.
        const QSize pixels = area.size() * whole;
        if (scratch_.width() < pixels.width() || scratch_.height() < pixels.height() ||
            scratch_.devicePixelRatio() != whole) {
            scratch_ = QImage(pixels.expandedTo(scratch_.size()), QImage::Format_RGB32);
            scratch_.setDevicePixelRatio(whole);
        }
        {
            QPainter ip(&scratch_);
            PaintTile(ip, QRect(QPoint(0, 0), area.size()), look, scale, legend, pictures);
        }
        QImage image = scratch_.copy(QRect(QPoint(0, 0), pixels));
        image.setDevicePixelRatio(whole);
        bytes_ += bytes;
        found = images_.emplace(key, std::move(image)).first;
    }
    p.drawImage(area.topLeft(), found->second);
}

void TileImages::Clear() {
    images_.clear();
    bytes_ = 0;
    scratch_ = QImage();
}

}  // namespace jikaban::ui
