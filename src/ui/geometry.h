// Where the scaled design stands in the window: the scale, the centring, twips to pixels and back.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "window/layout.h"

namespace jikaban::ui {

class Geometry {
public:
    // The designed client area at 100 %, in pixels.
    static QSize DesignSize();
    // The design scaled to fit a window of this size, proportions kept, centred.
    static Geometry Fit(QSize window);

    // Pixels per designed pixel, and where the scaled design starts inside the window.
    double Scale() const { return scale_; }
    QPoint Origin() const { return origin_; }

    // A designed rectangle in window pixels; a child's rectangle is relative to its parent.
    QRect Place(const layout::Rect& twips, bool child) const;
    // A window position in client-area twips, in the control drawn there.
    QPoint ToTwips(QPointF pos) const;

private:
    double scale_ = 1.0;
    QPoint origin_;
};

}  // namespace jikaban::ui
