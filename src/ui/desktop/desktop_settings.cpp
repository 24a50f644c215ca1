// The desktop's settings the game follows: the platform theme left out, its settings read from
// the X settings daemon, or from GSettings on Wayland.
#include "desktop_settings.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "gsettings.h"
#include "ui/caret_rest.h"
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

namespace {

void Follow(const DesktopTimes& times) {
    if (times.doubleClickTime) {
        QApplication::setDoubleClickInterval(*times.doubleClickTime);
    }
    // The number box's blinking follows a change at once.
    if (times.cursorFlashTime) {
        QApplication::setCursorFlashTime(*times.cursorFlashTime);
    }
    if (times.caretRestTime) {
        CaretRest::SetTimeout(*times.caretRestTime);
    }
}

void FollowXSettings(const QNativeInterface::QX11Application& x11) {
    // The screen Qt opened by default, as the display name gives it (":0.1" is screen 1).
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) {
        std::free(host);
    }
    if (const auto settings = ReadXSettings(x11.connection(), screen)) {
        const DesktopXSettings followed = FollowedSettings(*settings);
        Follow({followed.doubleClickTime, followed.cursorFlashTime, followed.caretRestTime});
    }
}

// The keys GTK maps to gtk-double-click-time, gtk-cursor-blink, gtk-cursor-blink-time and
// gtk-cursor-blink-timeout on Wayland; Qt's GTK theme hands on the first three as they are.
void FollowGSettings() {
    const GSettingsSchema mouse("org.gnome.desktop.peripherals.mouse");
    const GSettingsSchema interface("org.gnome.desktop.interface");
    Follow(FollowedTimes(mouse.Integer("double-click"), interface.Boolean("cursor-blink"),
                         interface.Integer("cursor-blink-time"),
                         interface.Integer("cursor-blink-timeout")));
}

// Calls `then` once its window has drawn its first frame. Qt paints a window's first frame and
// hands it over while it handles the window's first expose, so `then` is queued from there: it
// runs after that, once the event loop has sent the frame on.
class AfterFirstFrame final : public QObject {
public:
    AfterFirstFrame(QWindow& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

void FollowDesktopSettings(const QWidget& window, std::function<void()> followed) {
    auto done = [&] {
        if (followed) {
            followed();
        }
    };
    // XSettings live on the X server; Wayland and the offscreen platform have none.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        FollowXSettings(*x11);
        done();
        return;
    }
    QWindow* handle = window.windowHandle();
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        !GtkThemedDesktop(qgetenv("XDG_CURRENT_DESKTOP").toStdString()) || handle == nullptr) {
        done();
        return;
    }
    new AfterFirstFrame(*handle, [followed = std::move(followed)] {
        FollowGSettings();
        if (followed) {
            followed();
        }
    });
}

bool GtkThemedDesktop(std::string_view currentDesktop) {
    // As Qt compares them: the whole list in capitals.
    constexpr std::array<std::string_view, 6> kGtkDesktops{"GNOME", "X-CINNAMON", "UNITY",
                                                           "MATE",  "XFCE",       "LXDE"};
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        std::string name(currentDesktop.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (std::find(kGtkDesktops.begin(), kGtkDesktops.end(), name) != kGtkDesktops.end()) {
            return true;
        }
        currentDesktop.remove_prefix(colon == std::string_view::npos ? currentDesktop.size()
                                                                     : colon + 1);
    }
    return false;
}

}  // namespace jikaban::ui
