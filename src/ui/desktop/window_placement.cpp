// Where the window opens and how large.
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "frame_extents.h"
#include "ui/geometry.h"
#include "window/layout.h"

namespace jikaban::ui {
namespace {

// A window manager holds a window to its maximum size; without one, a client can set any size
// on the window, and Qt would follow with a backing store of that size. The window takes its
// bound back at once, before anything is painted at the size it was given.
class SizeBound final : public QObject {
public:
    explicit SizeBound(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize) {
            const QSize bounded = window_.size().boundedTo(window_.maximumSize());
            if (bounded != window_.size()) {
                window_.resize(bounded);
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

QPoint DesignPosition() {
    return {layout::kForm.screenLeft / layout::kTwipsPerPixel,
            layout::kForm.screenTop / layout::kTwipsPerPixel};
}

QSize MinimumClientSize(double scale) {
    const QSize design = Geometry::DesignSize();
    return {static_cast<int>(std::ceil(design.width() * 0.75 * scale)),
            static_cast<int>(std::ceil(design.height() * 0.75 * scale))};
}

QSize MaximumClientSize(double scale, QSize largestScreen) {
    const QSize design = Geometry::DesignSize();
    return QSize(static_cast<int>(std::ceil(design.width() * 4 * scale)),
                 static_cast<int>(std::ceil(design.height() * 4 * scale)))
        .expandedTo(largestScreen);
}

Placement PlaceWindow(double scale, QMargins frame, const QRect& available, QSize largestScreen) {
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
    return {QRect(topLeft, outer), client, MinimumClientSize(scale).boundedTo(client),
            MaximumClientSize(scale, largestScreen).expandedTo(client)};
}

QPoint PlaceBeside(const QRect& beside, QSize outer, const QRect& available) {
    const auto clampInto = [&](QPoint p) {
        return QPoint(
            std::clamp(p.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - outer.width())),
            std::clamp(p.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - outer.height())));
    };
    // Each side with its room and the place there, level with the window or centred on it.
    struct Side {
        int room;
        QPoint at;
    };
    const Side sides[] = {
        {available.right() - beside.right(), {beside.right() + 1, beside.top()}},
        {beside.left() - available.left(), {beside.left() - outer.width(), beside.top()}},
        {available.bottom() - beside.bottom(), {beside.left(), beside.bottom() + 1}},
        {beside.top() - available.top(), {beside.left(), beside.top() - outer.height()}},
    };
    for (int i = 0; i < 4; ++i) {
        const int need = i < 2 ? outer.width() : outer.height();
        if (sides[i].room >= need) {
            return clampInto(sides[i].at);
        }
    }
    // No side has room: the one with the most, as large a share of the window as it can show.
    const auto roomShare = [&](int i) {
        return double(sides[i].room) / (i < 2 ? outer.width() : outer.height());
    };
    int best = 0;
    for (int i = 1; i < 4; ++i) {
        if (roomShare(i) > roomShare(best)) {
            best = i;
        }
    }
    return clampInto(sides[best].at);
}

QMargins ExpectedFrame(QWidget& window) {
    // Created, not asked for its id: asking marks a widget native, and a native window with a
    // parent makes its parent's other children native too, each a window of the server's.
    window.createWinId();
    if (const std::optional<QMargins> asked = RequestFrameExtents(*window.windowHandle())) {
        return *asked;
    }
    return window.windowHandle()->frameMargins();
}

void PlaceOnScreen(QWidget& window, const ScaleSettings& settings, QMargins drawnFrame) {
    QScreen* screen = QGuiApplication::screenAt(DesignPosition() * settings.global);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const double scale = settings.On(screen);
    QSize largest;
    for (const QScreen* s : QGuiApplication::screens()) {
        largest = largest.expandedTo(s->geometry().size());
    }
    // Bounded before the native window exists, which then takes the bound with it. A frame the
    // game draws itself is part of the window, so every size the window is held to grows by it.
    window.setMaximumSize(MaximumClientSize(scale, largest).grownBy(drawnFrame));
    const QMargins managerFrame = ExpectedFrame(window);
    const auto place = [&window, scale, drawnFrame, available = screen->availableGeometry(),
                        largest](QMargins manager) {
        const Placement placement = PlaceWindow(scale, manager + drawnFrame, available, largest);
        window.setMinimumSize(placement.minimum.grownBy(drawnFrame));
        window.setMaximumSize(placement.maximum.grownBy(drawnFrame));
        // The client's own place: Qt counts only a frame it has seen, and the window manager
        // keeps the client where it is asked and puts the frame around it.
        window.setGeometry(QRect(placement.frame.topLeft() + QPoint(manager.left(), manager.top()),
                                 placement.client.grownBy(drawnFrame)));
    };
    place(managerFrame);
    new SizeBound(window);  // owned by the window
    // A manager too busy to answer before the window opens frames it later, the window then
    // reaching past the screen by the frame: placed again once for the frame it really got.
    RefitToFrame(window, managerFrame, place);
}

void RefitToFrame(QWidget& window, QMargins expected, std::function<void(QMargins)> place) {
    WatchFrameExtents(*window.windowHandle(), [expected, place = std::move(place)](QMargins frame) {
        if (frame != expected) {
            place(frame);
        }
    });
}

}  // namespace jikaban::ui
