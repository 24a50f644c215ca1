// A line edit's panel drawn once per look and copied on every repaint.
#include "kept_frame.h"

#include <QPainter>
#include <QStyleOption>

namespace jikaban::ui {

KeptFrameStyle::KeptFrameStyle(QColor under) : under_(under) {}

void KeptFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || frame == nullptr ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // What the panel's look depends on: the box's size at the device's pixel ratio, the states
    // the style draws differently, the colours.
    const qreal ratio = painter->device()->devicePixelRatio();
    const QSize pixels = option->rect.size() * ratio;
    const int state =
        static_cast<int>(option->state & (State_Enabled | State_HasFocus | State_MouseOver |
                                          State_ReadOnly | State_Sunken));
    if (panel_.isNull() || pixels != size_ || state != state_ ||
        option->palette.cacheKey() != palette_) {
        size_ = pixels;
        state_ = state;
        palette_ = option->palette.cacheKey();
        panel_ = QPixmap(pixels);
        panel_.setDevicePixelRatio(ratio);
        panel_.fill(under_);
        QPainter p(&panel_);
        QStyleOptionFrame at(*frame);
        at.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(element, &at, &p, widget);
    }
    painter->drawPixmap(option->rect.topLeft(), panel_);
}

void KeptFrameStyle::Keep(QLineEdit& box, QColor under) {
    auto* style = new KeptFrameStyle(under);
    style->setParent(&box);
    box.setStyle(style);
    box.setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace jikaban::ui
