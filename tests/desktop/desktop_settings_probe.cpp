// Starts Qt as the game does (the platform theme left out unless the player chose one, then the
// desktop's settings followed) and prints what the application ended up with, for
// desktop_settings_test.py to compare with what the desktop published.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <cstdio>

#include "desktop/desktop_settings.h"

int main(int argc, char* argv[]) {
    const bool themeLeftOut = jikaban::ui::LeaveOutPlatformTheme(argc, argv);
    QApplication app(argc, argv);
    if (themeLeftOut) {
        jikaban::ui::FollowDesktopSettings();
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    const QByteArray mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    std::printf("double-click=%d\n", QApplication::doubleClickInterval());
    std::printf("cursor-flash=%d\n", QApplication::cursorFlashTime());
    std::printf("dpi=%.0f\n", QGuiApplication::primaryScreen()->logicalDotsPerInch());
    std::printf("scale=%.2f\n", app.devicePixelRatio());
    std::printf("gtk3-theme=%s\n", mapped.contains("libqgtk3.so") ? "loaded" : "not loaded");
    std::printf("ibus=%s\n",
                mapped.contains("libibusplatforminputcontextplugin.so") ? "loaded" : "not loaded");
    return 0;
}
