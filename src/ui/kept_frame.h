// A text box whose frame is drawn once and then copied, for the box that changes every second.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPixmap>
#include <QProxyStyle>

namespace jikaban::ui {

// The application's style, but a line edit's panel (its base and frame) is drawn once for each
// size, state and palette into a picture over `under`, the colour the box stands on, and copied
// from there. Fusion strokes the frame as an antialiased rounded path, which costs half of a
// clock tick's repaint; the copy is the same pixels. Drawn opaque, the box also spares the window
// and the caption beneath it a repaint of their own.
class KeptFrameStyle final : public QProxyStyle {
public:
    explicit KeptFrameStyle(QColor under);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    // Gives `box` this style (owned by `box`) and marks it opaque.
    static void Keep(QLineEdit& box, QColor under);

private:
    QColor under_;
    mutable QPixmap panel_;
    mutable QSize size_;
    mutable qint64 palette_ = 0;
    mutable int state_ = -1;
};

}  // namespace jikaban::ui
