// XKB's detectable auto-repeat, asked for on Qt's own X connection.
#include "key_repeat.h"

#include <xcb/xcb.h>
// xkb.h names a member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>

namespace jikaban::ui {

void RepeatHeldKeysAsPresses() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // Qt's xcb platform has already taken XKB into use on this connection, which the request
    // needs; the flag holds for this connection only, so other programs keep their repeats.
    xcb_connection_t* c = x11->connection();
    constexpr auto kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The reply is waited for, so that the first key the player presses is repeated this way.
    std::free(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable, 0, 0, 0),
        nullptr));
}

}  // namespace jikaban::ui
