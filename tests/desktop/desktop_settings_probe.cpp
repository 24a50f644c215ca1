// Starts Qt as the game does (the platform theme left out unless the player chose one, a window
// shown, then the desktop's settings followed) and prints what the application ended up with, for
// desktop_settings_test.py to compare with what the desktop published.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "ui/caret_rest.h"
#include "ui/desktop/desktop_settings.h"
#include "ui/desktop/wayland_decorations.h"

namespace {

// Calls `seen` at the window's first expose, before Qt draws the frame for it.
class FirstExpose final : public QObject {
public:
    FirstExpose(QWindow& window, std::function<void()> seen) : seen_(std::move(seen)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && seen_) {
            std::exchange(seen_, {})();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> seen_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const bool themeLeftOut = jikaban::ui::LeaveOutPlatformTheme(argc, argv);
    jikaban::ui::ChooseWindowDecoration(argc, argv);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    auto mappedNow = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    };
    // Whether GIO was already loaded when the window was about to draw its first frame.
    std::optional<bool> gioAtFirstFrame;
    FirstExpose firstExpose(*window.windowHandle(),
                            [&] { gioAtFirstFrame = mappedNow().contains("libgio-2.0.so"); });
    auto report = [&] {
        const QByteArray mapped = mappedNow();
        std::printf("double-click=%d\n", QApplication::doubleClickInterval());
        std::printf("cursor-flash=%d\n", QApplication::cursorFlashTime());
        std::printf("caret-rest=%d\n", jikaban::ui::CaretRest::Timeout());
        std::printf("dpi=%.0f\n", QGuiApplication::primaryScreen()->logicalDotsPerInch());
        std::printf("scale=%.2f\n", app.devicePixelRatio());
        std::printf("gtk3-theme=%s\n", mapped.contains("libqgtk3.so") ? "loaded" : "not loaded");
        std::printf("ibus=%s\n", mapped.contains("libibusplatforminputcontextplugin.so")
                                     ? "loaded"
                                     : "not loaded");
        std::printf("gio=%s\n", mapped.contains("libgio-2.0.so") ? "loaded" : "not loaded");
        std::printf("gio-at-first-frame=%s\n", !gioAtFirstFrame   ? "not drawn"
                                               : *gioAtFirstFrame ? "loaded"
                                                                  : "not loaded");
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            // Qt 6.4's Wayland platform can destroy a frame callback twice, and abort, when a
            // window goes while its event thread handles the compositor's answer to that frame
            // (fixed in later Qt). A probe that quits moments after its first frame meets that
            // often under load; what it probes is printed, so it leaves without tearing Qt down.
            std::fflush(stdout);
            std::_Exit(0);
        }
        // Queued, as the settings may be followed before the event loop runs.
        QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
    };
    if (themeLeftOut) {
        jikaban::ui::FollowDesktopSettings(window, report);
    } else {
        report();
    }
    return QApplication::exec();
}
