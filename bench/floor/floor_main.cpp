// The start-up floor: a bare Qt Widgets window with the game's 220 controls as stock widgets in
// the designed places, with Qt's defaults for style, fonts and plugins, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "puzzle/board.h"
#include "window/layout.h"

namespace {

namespace layout = jikaban::layout;
using jikaban::Ctl;

QRect Pixels(const layout::Rect& r) {
    return {r.left / layout::kTwipsPerPixel, r.top / layout::kTwipsPerPixel,
            r.width / layout::kTwipsPerPixel, r.height / layout::kTwipsPerPixel};
}

// A plain filled box, so the window has visibly drawn content where the game has its board.
QWidget* Box(QWidget* parent, const QColor& colour) {
    auto* w = new QWidget(parent);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    return w;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    std::array<QWidget*, jikaban::kCellCount> cells{};
    const std::array<QColor, 3> shades{QColor(192, 192, 192), QColor(255, 192, 192),
                                       QColor(192, 255, 192)};
    for (const layout::ControlDesign& d : layout::Controls()) {
        const Ctl name = d.id.name;
        QWidget* w = nullptr;
        if (name == Ctl::Picture3) {
            w = Box(cells[d.id.index], shades[1]);
            w->hide();  // the game's answer overlays start hidden too
        } else if (name >= Ctl::Picture1 && name <= Ctl::Picture9) {
            w = Box(&window, shades[static_cast<std::size_t>(d.id.index) % shades.size()]);
            if (name == Ctl::Picture1) {
                cells[d.id.index] = w;
            }
        } else if (name >= Ctl::Text1 && name <= Ctl::Text3) {
            w = new QLineEdit(QString::fromUtf8(d.text.data(), qsizetype(d.text.size())), &window);
        } else if (name >= Ctl::Command1 && name <= Ctl::Command4) {
            w = new QPushButton(QString::fromUtf8(d.text.data(), qsizetype(d.text.size())),
                                &window);
        } else if (name >= Ctl::Label1 && name <= Ctl::Label13) {
            w = new QLabel(QString::fromUtf8(d.text.data(), qsizetype(d.text.size())), &window);
        }
        if (w != nullptr) {
            w->setGeometry(Pixels(d.rect));
        }
    }
    window.resize(layout::kForm.width / layout::kTwipsPerPixel,
                  layout::kForm.height / layout::kTwipsPerPixel);
    window.show();
    return QApplication::exec();
}
