// Where the window opens and how large.
#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ui/geometry.h"
#include "window/layout.h"

namespace jikaban::ui {

QPoint DesignPosition() {
    return {layout::kForm.screenLeft / layout::kTwipsPerPixel,
            layout::kForm.screenTop / layout::kTwipsPerPixel};
}

QSize MinimumClientSize(double scale) {
    const QSize design = Geometry::DesignSize();
    return {static_cast<int>(std::ceil(design.width() * 0.75 * scale)),
            static_cast<int>(std::ceil(design.height() * 0.75 * scale))};
}

Placement PlaceWindow(double scale, QMargins frame, const QRect& available) {
    const QSize design = Geometry::DesignSize();
    const double wantWidth = design.width() * scale, wantHeight = design.height() * scale;
    const int roomWidth = std::max(1, available.width() - frame.left() - frame.right());
    const int roomHeight = std::max(1, available.height() - frame.top() - frame.bottom());
    const double fit = std::min({1.0, roomWidth / wantWidth, roomHeight / wantHeight});
    const QSize client(std::clamp(static_cast<int>(std::lround(wantWidth * fit)), 1, roomWidth),
                       std::clamp(static_cast<int>(std::lround(wantHeight * fit)), 1, roomHeight));
    const QSize outer = client.grownBy(frame);
    // Moved only as far as it takes: a window that fits where designed stays there.
    const QPoint designed = DesignPosition() * scale;
    const QPoint topLeft(std::clamp(designed.x(), available.left(),
                                    std::max(available.left(),
                                             available.left() + available.width() - outer.width())),
                         std::clamp(designed.y(), available.top(),
                                    std::max(available.top(), available.top() + available.height() -
                                                                  outer.height())));
    return {QRect(topLeft, outer), client, MinimumClientSize(scale).boundedTo(client)};
}

double TakeScaleFactorBelowOne() {
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    if (!ok || !(factor > 0.0) || factor >= 1.0) {
        return 1.0;
    }
    qputenv("QT_SCALE_FACTOR", "1");
    return factor;
}

void PlaceOnScreen(QWidget& window, double scale, QMargins drawnFrame) {
    QScreen* screen = QGuiApplication::screenAt(DesignPosition() * scale);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    // The native window is made here rather than at show, so that a frame the window system
    // already knows is counted; one it adds only when mapping the window cannot be.
    window.winId();
    const QMargins frame = window.windowHandle()->frameMargins() + drawnFrame;
    const Placement placement = PlaceWindow(scale, frame, screen->availableGeometry());
    window.setMinimumSize(placement.minimum.grownBy(drawnFrame));
    window.resize(placement.client.grownBy(drawnFrame));
    window.move(placement.frame.topLeft());
}

}  // namespace jikaban::ui
