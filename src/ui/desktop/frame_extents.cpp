// Asks the window manager for a frame's size before mapping: a window placed without it loses its
// title bar above the screen's top edge, since the manager keeps the client where it was asked.
#include "frame_extents.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace jikaban::ui {
namespace {

// A manager answers from its event loop at once; one that has not within this bound is busy or
// ignores the request, and the window opens with the frame Qt knows.
constexpr auto kAnswerBound = std::chrono::milliseconds(250);

struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, Free>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, longs), nullptr));
}

// Whether the running window manager lists the request among what it supports.
bool OffersRequest(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request) {
    const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    const auto reply = Property(c, root, supported, XCB_ATOM_ATOM, 4096);
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == request) {
            return true;
        }
    }
    return false;
}

// The frame the window manager has announced on the window, if it has, in logical pixels.
std::optional<QMargins> AnnouncedExtents(xcb_connection_t* c, xcb_window_t w, xcb_atom_t extents,
                                         double ratio) {
    const auto reply = Property(c, w, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    const auto logical = [ratio](uint32_t px) { return static_cast<int>(std::ceil(px / ratio)); };
    // left, right, top, bottom, in device pixels
    return QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]));
}

// Hears the window manager announce a window's frame: Qt's event reader hands every X event to
// the application's native filters first, and the window already listens for its property changes.
class ExtentsWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    ExtentsWatch(QWindow& window, xcb_connection_t* c, xcb_atom_t extents,
                 std::function<void(QMargins)> announced)
        : QObject(&window),
          window_(&window),
          connection_(c),
          id_(static_cast<xcb_window_t>(window.winId())),
          extents_(extents),
          announced_(std::move(announced)) {
        setObjectName(QStringLiteral("jikaban-frame-extents-watch"));
        qGuiApp->installNativeEventFilter(this);
    }
    ~ExtentsWatch() override { qGuiApp->removeNativeEventFilter(this); }
    ExtentsWatch(const ExtentsWatch&) = delete;
    ExtentsWatch& operator=(const ExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (heard_ || type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != id_ || change->atom != extents_ ||
            change->state != XCB_PROPERTY_NEW_VALUE) {
            return false;
        }
        const std::optional<QMargins> frame =
            AnnouncedExtents(connection_, id_, extents_, window_->devicePixelRatio());
        if (!frame) {
            return false;
        }
        heard_ = true;
        // Acted on from the event loop, not inside Qt's event dispatch.
        QMetaObject::invokeMethod(
            this,
            [this, frame = *frame] {
                const auto announced = std::move(announced_);
                deleteLater();
                announced(frame);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWindow> window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_atom_t extents_;
    std::function<void(QMargins)> announced_;
    bool heard_ = false;
};

}  // namespace

std::optional<QMargins> RequestFrameExtents(QWindow& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* c = x11->connection();
    const auto w = static_cast<xcb_window_t>(window.winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !OffersRequest(c, geometry->root, request)) {
        return std::nullopt;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = w;
    message.type = request;
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // Read back rather than waited for as an event: Qt's own reader owns the event queue.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
    do {
        if (const auto frame = AnnouncedExtents(c, w, extents, window.devicePixelRatio())) {
            return frame;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void WatchFrameExtents(QWindow& window, std::function<void(QMargins)> announced) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // One watch a window: a later placement replaces what an earlier one awaited.
    delete window.findChild<ExtentsWatch*>(QStringLiteral("jikaban-frame-extents-watch"),
                                           Qt::FindDirectChildrenOnly);
    const xcb_atom_t extents = Atom(x11->connection(), "_NET_FRAME_EXTENTS");
    if (extents != XCB_ATOM_NONE) {
        new ExtentsWatch(window, x11->connection(), extents, std::move(announced));
    }
}

}  // namespace jikaban::ui
