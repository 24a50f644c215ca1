// Drawing a label's caption: wrapped where designed to wrap, otherwise condensed onto one line.
#include "label_widget.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "appearance.h"

namespace jikaban::ui {

LabelWidget::LabelWidget(const Label& label, const layout::ControlDesign& design, QWidget* parent)
    : QLabel(parent), label_(label), design_(design), room_(design.rect.width) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Sync();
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

void LabelWidget::BreakCaption() {
    if (text() == brokenText_ && room_ == brokenRoom_) {
        return;
    }
    brokenText_ = text();
    brokenRoom_ = room_;
    const QFont design = DesignFont(design_.font, 1.0);
    const double room = room_ / double(layout::kTwipsPerPixel);
    if (design_.wrap != layout::Wrap::None) {
        const LineFill fill =
            design_.wrap == layout::Wrap::Even ? LineFill::Even : LineFill::Greedy;
        lines_ = BreakLines(text(), design, room, fill);
    } else if (text().isEmpty()) {
        lines_.clear();
    } else {
        lines_ = {TextLine{text(), QFontMetricsF(design).horizontalAdvance(text())}};
    }
}

void LabelWidget::FitFont() {
    BreakCaption();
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
    const double step = QFontMetricsF(font()).lineSpacing();
    double top = 0;
    for (const TextLine& line : lines_) {
        p.drawText(QRectF(0, top, width(), step), align | Qt::TextSingleLine, line.text);
        top += step;
    }
}

}  // namespace jikaban::ui
