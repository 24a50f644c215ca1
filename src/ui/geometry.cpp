// Scaling the design to the window: the scale, the centring, twips to pixels and back.
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace jikaban::ui {
namespace {

constexpr int kDesignWidthPx = layout::kForm.width / layout::kTwipsPerPixel;    // 681
constexpr int kDesignHeightPx = layout::kForm.height / layout::kTwipsPerPixel;  // 669

}  // namespace

QSize Geometry::DesignSize() {
    return {kDesignWidthPx, kDesignHeightPx};
}

Geometry Geometry::Fit(QSize window) {
    Geometry g;
    g.scale_ = std::min(window.width() / double(kDesignWidthPx),
                        window.height() / double(kDesignHeightPx));
    if (g.scale_ <= 0) {
        g.scale_ = 1.0;
    }
    g.origin_ =
        QPoint(static_cast<int>(std::lround((window.width() - kDesignWidthPx * g.scale_) / 2)),
               static_cast<int>(std::lround((window.height() - kDesignHeightPx * g.scale_) / 2)));
    return g;
}

QRect Geometry::Place(const layout::Rect& r, bool child) const {
    // Edges are rounded rather than sizes, so controls that share an edge in the design still
    // share it at any scale.
    auto px = [this](int twips) {
        return static_cast<int>(std::lround(twips * scale_ / layout::kTwipsPerPixel));
    };
    const QPoint o = child ? QPoint() : origin_;
    const int left = px(r.left), top = px(r.top);
    return {o.x() + left, o.y() + top, px(r.Right()) - left, px(r.Bottom()) - top};
}

QPoint Geometry::ToTwips(QPointF pos) const {
    // The pixel under the pointer, read at its centre, as Place rounds edges: a pixel lies in a
    // placed rectangle when its centre lies past the designed left edge and not past the right
    // one, so the twip just before the centre falls in the same control in the design.
    const auto twips = [this](double at, int origin) {
        const double centre = (std::floor(at) + 0.5 - origin) / scale_ * layout::kTwipsPerPixel;
        return static_cast<int>(std::ceil(centre)) - 1;
    };
    return {twips(pos.x(), origin_.x()), twips(pos.y(), origin_.y())};
}

}  // namespace jikaban::ui
