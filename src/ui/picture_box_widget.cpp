// Drawing a picture box from its model properties, with the aids' marks under its picture.
#include "picture_box_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include "appearance.h"
#include "tile_painting.h"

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
    static const NoteLegend kNoLegend;
    if (kind_ == Kind::Tile) {
        PaintTile(p, rect(), {box_.BackColor(), box_.Picture(), marks_}, scale_, kNoLegend, cache_);
        return;
    }
    p.fillRect(rect(), ToQColor(box_.BackColor()));
    const PictureRef picture = box_.Picture();
    if (!picture.IsNone()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double ratio = p.deviceTransform().m11();
        // Pictures start at the box's top left corner and are clipped by it.
        const QImage& image = cache_.Plain(picture, scale_ * ratio);
        if (!image.isNull()) {
            p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
        }
    }
}

}  // namespace jikaban::ui
