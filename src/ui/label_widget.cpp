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
