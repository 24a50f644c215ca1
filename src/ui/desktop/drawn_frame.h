// The frame the game draws around its window where the Wayland compositor draws none: a title
// bar with the window's title and a close button, and borders to resize by.
#pragma once

#include <QWidget>

namespace jikaban::ui {

// A top-level window holding `content` below a title bar. Dragging the bar moves the window and
// dragging a border resizes it, both done by the compositor (startSystemMove and
// startSystemResize); the close button closes the window. The title follows the content's.
class DrawnFrame final : public QWidget {
    Q_OBJECT

public:
    // `content` stays its owner's: the frame gives it back when it goes.
    explicit DrawnFrame(QWidget& content);
    ~DrawnFrame() override;
    DrawnFrame(const DrawnFrame&) = delete;
    DrawnFrame& operator=(const DrawnFrame&) = delete;

    // The room the frame takes around the content.
    static QMargins Margins();

    QRect CloseButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::Edges EdgesAt(QPoint p) const;

    QWidget& content_;
    bool closeHovered_ = false;
    bool closePressed_ = false;
};

}  // namespace jikaban::ui
