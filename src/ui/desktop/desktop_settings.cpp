// The desktop's settings the game follows: the platform theme left out, its settings read from
// the X settings daemon.
#include "desktop_settings.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "xsettings.h"

namespace jikaban::ui {

bool LeaveOutPlatformTheme(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) {
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        // Qt reads its options with one dash or two.
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) == 0) {
            ++arg;
        }
        if (std::strcmp(arg, "-platformtheme") == 0) {
            return false;
        }
    }
    QGuiApplication::setDesktopSettingsAware(false);
    return true;
}

void FollowDesktopSettings() {
    // XSettings live on the X server: on Wayland and the offscreen platform there are none.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    // The screen Qt opened by default, as the display name gives it (":0.1" is screen 1).
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) {
        std::free(host);
    }
    const auto settings = ReadXSettings(x11->connection(), screen);
    if (!settings) {
        return;
    }
    const DesktopXSettings followed = FollowedSettings(*settings);
    if (followed.doubleClickTime) {
        QApplication::setDoubleClickInterval(*followed.doubleClickTime);
    }
    if (followed.cursorFlashTime) {
        QApplication::setCursorFlashTime(*followed.cursorFlashTime);
    }
}

}  // namespace jikaban::ui
