// Choosing who draws the window's decoration on Wayland: the compositor, else the game, never a
// GL-backed Qt decoration.
#include "wayland_decorations.h"

#include <wayland-client.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <string_view>

namespace jikaban::ui {
namespace {

void OnGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
              std::uint32_t /*version*/) {
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
        *static_cast<bool*>(data) = true;
    }
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

// The platform Qt starts on, as it chooses: -platform, then QT_QPA_PLATFORM, then Wayland in a
// Wayland session.
bool QtWillUseWayland(int argc, char** argv) {
    QByteArray platform;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            platform = argv[i + 1];
        }
    }
    if (platform.isEmpty()) {
        platform = qgetenv("QT_QPA_PLATFORM");
    }
    if (platform.isEmpty()) {
        return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
               qgetenv("XDG_SESSION_TYPE") == "wayland";
    }
    return platform.startsWith("wayland");
}

}  // namespace

int CompositorOffersServerSideDecorations() {
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display) {
        return -1;
    }
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    const bool answered = wl_display_roundtrip(display.get()) >= 0;
    wl_registry_destroy(registry);
    return answered ? int(offered) : -1;
}

WindowDecoration ChooseWindowDecoration(int argc, char** argv) {
    if (!QtWillUseWayland(argc, argv)) {
        return WindowDecoration::Platform;
    }
    for (const char* chosen : {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_DECORATION",
                               "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"}) {
        if (qEnvironmentVariableIsSet(chosen)) {
            return WindowDecoration::Platform;
        }
    }
    const int serverSide = CompositorOffersServerSideDecorations();
    if (serverSide < 0) {
        return WindowDecoration::Platform;  // no compositor: Qt says so, or falls back to X11
    }
    // Read by Qt's Wayland platform when it makes the first window. Qt still asks a compositor
    // that offers xdg-decoration to decorate the window.
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    return serverSide == 1 ? WindowDecoration::Compositor : WindowDecoration::Game;
}

}  // namespace jikaban::ui
