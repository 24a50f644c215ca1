// Drawing of picture boxes and labels from their model properties.
#include "control_widgets.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "appearance.h"

namespace jikaban::ui {
namespace {

// The rings' width at 100 %, in pixels.
constexpr double kRingWidth = 3.0;

void DrawRing(QPainter& p, const QRectF& r, const QColor& colour, double width,
              Qt::PenStyle style) {
    QPen pen(colour, width, style);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    p.drawRect(r.adjusted(inset, inset, -inset, -inset));
}

}  // namespace

PictureBoxWidget::PictureBoxWidget(const PictureBox& box, Kind kind, PictureCache& cache,
                                   QWidget* parent)
    : QWidget(parent), box_(box), kind_(kind), cache_(cache) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBoxWidget::SetRings(const Rings& rings) {
    if (rings_ == rings) {
        return;
    }
    rings_ = rings;
    update();
}

void PictureBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QRectF area = rect();
    const QColor back = ToQColor(box_.BackColor());
    p.fillRect(rect(), back);

    const PictureRef picture = box_.Picture();
    if (!picture.IsNone()) {
        // Smooth whenever the picture is not copied 1:1 (a scaled window, a high-density screen).
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // A glyph on a coloured tile shows the tile's colour as its paper; anything else is drawn
        // as stored. Pictures start at the box's top left corner and are clipped by it.
        const bool onTile = picture.IsGlyph() && !IsSystemColour(box_.BackColor());
        const QImage& image = onTile ? cache_.Ink(picture, InkOn(back)) : cache_.Plain(picture);
        if (!image.isNull()) {
            p.drawImage(QRectF(0, 0, image.width() * scale_, image.height() * scale_), image);
        }
    }

    if (kind_ != Kind::Tile) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    const double unit = std::max(1.0, scale_);
    DrawRing(p, area, QColor(64, 64, 64, 150), std::max(1.0, std::floor(scale_)), Qt::SolidLine);
    if (rings_.done) {
        DrawRing(p, area, QColor(20, 20, 20), kRingWidth * unit / 1.5, Qt::DashLine);
    }
    if (rings_.highlight) {
        // Black outside, white inside: it reads on every tile colour.
        DrawRing(p, area, QColor(0, 0, 0), kRingWidth * unit, Qt::SolidLine);
        const double in = kRingWidth * unit;
        DrawRing(p, area.adjusted(in, in, -in, -in), QColor(255, 255, 255), unit, Qt::SolidLine);
    }
    if (rings_.flash) {
        DrawRing(p, area, QColor(230, 0, 0), kRingWidth * unit, Qt::SolidLine);
    }
    if (hasFocus()) {
        DrawRing(p, area.adjusted(unit, unit, -unit, -unit), QColor(0, 90, 255), 2 * unit,
                 Qt::DotLine);
    }
}

void PictureBoxWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PictureBoxWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

LabelWidget::LabelWidget(const Label& label, const layout::ControlDesign& design, QWidget* parent)
    : QLabel(parent), label_(label), design_(design), room_(design.rect.width) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Sync();
}

bool LabelWidget::Wraps() const {
    // The rules text and the message line are designed to wrap; the other captions sit around
    // text boxes or on one line and must read whole.
    return label_.Id().name == Ctl::Label6 || label_.Id().name == Ctl::Label3;
}

void LabelWidget::SetRoom(int twips) {
    if (twips == room_) {
        return;
    }
    room_ = twips;
    if (fitted_) {
        FitFont();
    }
}

void LabelWidget::SetScale(double scale) {
    if (fitted_ && scale == scale_) {
        return;
    }
    scale_ = scale;
    FitFont();
}

void LabelWidget::Sync() {
    const QString text = QString::fromStdString(label_.Caption());
    if (text != this->text()) {
        setText(text);  // also what assistive technology reads
        if (fitted_) {
            FitFont();
        }
    }
    update();
}

void LabelWidget::FitFont() {
    QFont f = DesignFont(design_.font, scale_);
    if (!Wraps() && !text().isEmpty()) {
        const double natural = QFontMetricsF(f).horizontalAdvance(text());
        const double room = room_ / double(layout::kTwipsPerPixel) * scale_;
        if (natural > room) {
            f.setStretch(std::max(50, static_cast<int>(std::floor(100.0 * room / natural))));
        }
    }
    setFont(f);
    fitted_ = true;
}

void LabelWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(label_.BackColor()));
    p.setPen(ToQColor(label_.ForeColor()));
    p.setFont(font());
    const int align =
        (design_.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    const int flags = align | (Wraps() ? Qt::TextWordWrap : Qt::TextSingleLine);
    p.drawText(rect(), flags, text());
}

}  // namespace jikaban::ui
