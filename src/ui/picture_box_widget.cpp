// Drawing a picture box from its model properties, with the aids' marks under its picture.
#include "picture_box_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "appearance.h"

namespace jikaban::ui {

PictureBoxWidget::PictureBoxWidget(const PictureBox& box, Kind kind, PictureCache& cache,
                                   QWidget* parent)
    : QWidget(parent), box_(box), kind_(kind), cache_(cache) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::SetMarks(const TileMarks& marks) {
    if (marks_ == marks) {
        return;
    }
    marks_ = marks;
    update();
}

void PictureBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QRect area = rect();
    const QColor back = ToQColor(box_.BackColor());
    p.fillRect(rect(), back);

    const PictureRef picture = box_.Picture();
    // A glyph on a coloured tile shows the tile's colour as its paper; anything else is drawn
    // as stored. The marks go under the glyph, so none covers a stroke.
    const bool onTile = picture.IsGlyph() && !IsSystemColour(box_.BackColor());
    static const NoteLegend kNoLegend;
    if (kind_ == Kind::Tile) {
        PaintMarks(p, area, marks_, scale_, legend_ != nullptr ? *legend_ : kNoLegend,
                   onTile ? InkOn(back) : QColor());
    }
    if (!picture.IsNone()) {
        // The picture comes already drawn to the device pixels it covers, so it is copied 1:1;
        // smoothing only matters for a fractional device pixel ratio.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The painter's own scale to device pixels, which is also right when the widget is
        // rendered into an image of another pixel ratio than its screen's.
        const double ratio = p.deviceTransform().m11();
        const double factor = scale_ * ratio;
        // Pictures start at the box's top left corner and are clipped by it.
        const QImage& image =
            onTile ? cache_.Ink(picture, InkOn(back), factor) : cache_.Plain(picture, factor);
        if (!image.isNull()) {
            p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
        }
    }
    if (kind_ == Kind::Tile && marks_.done) {
        PaintDoneBadge(p, area, scale_);
    }
}

}  // namespace jikaban::ui
