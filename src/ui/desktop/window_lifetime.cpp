// Ending the game when its X window is destroyed from outside.
#include "window_lifetime.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>

namespace jikaban::ui {

QuitWhenDestroyed::QuitWhenDestroyed(const QWidget& window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QuitWhenDestroyed::~QuitWhenDestroyed() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QuitWhenDestroyed::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Only the server's own report: one another client sends (the top bit set) destroys nothing.
    if (event->response_type != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
        QCoreApplication::quit();
    }
    return false;
}

}  // namespace jikaban::ui
