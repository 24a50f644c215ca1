// Drawing a label's caption: wrapped where designed to wrap, otherwise condensed onto one line.
#include "label_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "appearance.h"
#include "caption_pictures.h"

namespace jikaban::ui {
namespace {

// The smallest rectangle holding every pixel of `image` (RGB32) other than `background`.
QRect InkBox(const QImage& image, QRgb background) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && row[first] == background) {
            ++first;
        }
        if (first == image.width()) {
            continue;
        }
        int last = image.width() - 1;
        while (row[last] == background) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

LabelWidget::LabelWidget(const Label& label, const layout::ControlDesign& design, QWidget* parent)
    : QLabel(parent), label_(label), design_(design), room_(design.rect.width) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Sync();
}

void LabelWidget::SetRoom(int twips) {
    if (twips == room_) {
        return;
    }
    EndStretch();
    room_ = twips;
    if (fitted_) {
        FitFont();
    }
}

void LabelWidget::SetScale(double scale) {
    if (stretched_) {
        stretched_ = false;
        lastLaidOut_ = QImage();
        update();
    }
    if (fitted_ && scale == scale_) {
        return;
    }
    scale_ = scale;
    FitFont();
}

void LabelWidget::StretchTo(double scale) {
    if (!fitted_) {
        SetScale(scale);
        return;
    }
    if (!stretched_) {
        if (scale == scale_) {
            return;
        }
        const qreal ratio = devicePixelRatioF();
        QImage drawn(size() * ratio, QImage::Format_RGB32);  // the caption is opaque
        drawn.setDevicePixelRatio(ratio);
        QPainter p(&drawn);
        DrawCaption(p);
        p.end();
        // Most of a label is its background: only the box the ink lies in is kept and
        // stretched, the rest filled.
        const QRect ink = InkBox(drawn, ToQColor(label_.BackColor()).rgb());
        lastLaidOut_ = drawn.copy(ink);
        inkBox_ =
            QRectF(double(ink.x()) / drawn.width(), double(ink.y()) / drawn.height(),
                   double(ink.width()) / drawn.width(), double(ink.height()) / drawn.height());
        stretched_ = true;
    }
    stretchedScale_ = scale;
    update();
}

void LabelWidget::EndStretch() {
    if (stretched_) {
        SetScale(stretchedScale_);
    }
}

void LabelWidget::Sync() {
    // A caption that changes during a resize is laid out at once: its picture no longer holds.
    EndStretch();
    const QString text = QString::fromStdString(label_.Caption());
    if (text != this->text()) {
        setText(text);  // also what assistive technology reads
        if (fitted_) {
            FitFont();
        }
    }
    update();
}

void LabelWidget::BreakCaption() {
    if (text() == brokenText_ && room_ == brokenRoom_) {
        return;
    }
    brokenText_ = text();
    brokenRoom_ = room_;
    // The captions the window opens with were broken ahead of time in the designed face: taken
    // on trust until FitFont has seen the face the font is drawn in.
    laidOut_ =
        inLaidOutFace_.value_or(true) ? FindLaidOut(design_.id.name, room_, text()) : nullptr;
    if (laidOut_ != nullptr) {
        lines_ = LinesOf(*laidOut_);
        return;
    }
    lines_ = DesignLines(text(), design_, room_);
}

void LabelWidget::FitFont() {
    BreakCaption();
    QFont f = FittedFont();
    if (laidOut_ != nullptr && !inLaidOutFace_) {
        // Another face, or the same one measured by another Qt, gives other widths: then the
        // caption is broken here after all.
        inLaidOutFace_ = InLaidOutFace(f);
        if (!*inLaidOutFace_) {
            brokenRoom_ = -1;
            BreakCaption();
            f = FittedFont();
        }
    }
    setFont(f);
    fitted_ = true;
}

QFont LabelWidget::FittedFont() const {
    QFont f = DesignFont(design_.font, scale_);
    // At the designed size the lines were measured in this very font.
    double natural = 0;
    const QFontMetricsF metrics(f);
    for (const TextLine& line : lines_) {
        natural =
            std::max(natural, scale_ == 1.0 ? line.width : metrics.horizontalAdvance(line.text));
    }
    const double room = room_ / double(layout::kTwipsPerPixel) * scale_;
    if (natural > room) {
        f.setStretch(std::max(50, static_cast<int>(std::floor(100.0 * room / natural))));
    }
    return f;
}

std::vector<TextLine> DesignLines(const QString& text, const layout::ControlDesign& design,
                                  int room) {
    const QFont font = DesignFont(design.font, 1.0);
    if (design.wrap != layout::Wrap::None) {
        const LineFill fill = design.wrap == layout::Wrap::Even ? LineFill::Even : LineFill::Greedy;
        return BreakLines(text, font, room / double(layout::kTwipsPerPixel), fill);
    }
    if (text.isEmpty()) {
        return {};
    }
    return {TextLine{text, QFontMetricsF(font).horizontalAdvance(text)}};
}

void LabelWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    if (stretched_) {
        p.fillRect(rect(), ToQColor(label_.BackColor()));
        if (!lastLaidOut_.isNull()) {
            // By the nearest pixel: smoothing would cost more than shaping the caption anew.
            const QRectF to(inkBox_.x() * width(), inkBox_.y() * height(),
                            inkBox_.width() * width(), inkBox_.height() * height());
            p.drawImage(to, lastLaidOut_);
        }
        return;
    }
    if (const CaptionPicture* picture = Pictured()) {
        p.drawImage(0, 0, PictureOf(*picture));
        return;
    }
    DrawCaption(p);
}

const CaptionPicture* LabelWidget::Pictured() const {
    // At the designed size, in the face the captions were laid out in: a weight or slant drawn
    // from a face of its own elsewhere is not the one pictured.
    if (scale_ != 1.0 || devicePixelRatioF() != 1.0 || inLaidOutFace_ != true) {
        return nullptr;
    }
    const CaptionPicture* picture =
        FindCaptionPicture(design_.id.name, text(), size(), ToQColor(label_.ForeColor()).rgb(),
                           ToQColor(label_.BackColor()).rgb(), Stretch());
    return picture != nullptr && CaptionPicturesHold() ? picture : nullptr;
}

QImage LabelWidget::DrawnAsText() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter p(&image);
    DrawCaption(p);
    return image;
}

void LabelWidget::DrawCaption(QPainter& p) const {
    p.fillRect(rect(), ToQColor(label_.BackColor()));
    if (lines_.empty()) {
        return;  // an empty caption would not even need its font loaded
    }
    p.setPen(ToQColor(label_.ForeColor()));
    p.setFont(font());
    const int align =
        (design_.align == layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    const double step = QFontMetricsF(font()).lineSpacing();
    double top = 0;
    // Placed ahead of time in this very font: no shaping.
    const bool placed = laidOut_ != nullptr && laidOut_->placed && inLaidOutFace_ == true &&
                        scale_ == 1.0 && Stretch() == laidOut_->stretch;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const QRectF box(0, top, width(), step);
        if (placed) {
            DrawLaidOut(p, *laidOut_, laidOut_->lines[k], box, Qt::Alignment(align));
        } else {
            p.drawText(box, align | Qt::TextSingleLine, lines_[k].text);
        }
        top += step;
    }
}

}  // namespace jikaban::ui
