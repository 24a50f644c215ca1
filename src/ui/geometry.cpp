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
    return {
        static_cast<int>(std::floor((pos.x() - origin_.x()) / scale_ * layout::kTwipsPerPixel)),
        static_cast<int>(std::floor((pos.y() - origin_.y()) / scale_ * layout::kTwipsPerPixel))};
}

}  // namespace jikaban::ui
