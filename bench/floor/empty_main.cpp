// The lower bound under the floor: Qt Widgets with one painted widget and no text at all, so no
// font is ever looked up. What is left is Qt's own start-up: loading, the X connection, a window.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "window/layout.h"

namespace {

// Three flat bands, so the start-up bench sees a drawn window.
class Bands : public QWidget {
protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter p(this);
        const int third = width() / 3;
        p.fillRect(rect(), QColor(240, 240, 240));
        p.fillRect(0, 0, third, height(), QColor(192, 192, 192));
        p.fillRect(third, 0, third, height(), QColor(255, 192, 192));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Bands window;
    window.resize(jikaban::layout::kForm.width / jikaban::layout::kTwipsPerPixel,
                  jikaban::layout::kForm.height / jikaban::layout::kTwipsPerPixel);
    window.show();
    return QApplication::exec();
}
