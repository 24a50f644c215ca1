// Choosing who draws the window's decoration on Wayland: the compositor, else the game, never a
// GL-backed Qt decoration.
#include "wayland_decorations.h"

#include <dlfcn.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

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
    // Opened here rather than linked, so that a game on X11 never loads it; Qt's Wayland
    // platform loads the same library moments later.
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return -1;
    }
    const std::unique_ptr<void, int (*)(void*)> closer(library, &dlclose);
    auto symbol = [&]<typename T>(T*& to, const char* name) {
        to = reinterpret_cast<T*>(dlsym(library, name));
        return to != nullptr;
    };
    decltype(&wl_display_connect) connect = nullptr;
    decltype(&wl_display_disconnect) disconnect = nullptr;
    decltype(&wl_display_roundtrip) roundtrip = nullptr;
    decltype(&wl_proxy_marshal_flags) marshal = nullptr;
    decltype(&wl_proxy_get_version) version = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    const wl_interface* registryInterface = nullptr;
    if (!symbol(connect, "wl_display_connect") || !symbol(disconnect, "wl_display_disconnect") ||
        !symbol(roundtrip, "wl_display_roundtrip") || !symbol(marshal, "wl_proxy_marshal_flags") ||
        !symbol(version, "wl_proxy_get_version") || !symbol(addListener, "wl_proxy_add_listener") ||
        !symbol(destroy, "wl_proxy_destroy") ||
        !symbol(registryInterface, "wl_registry_interface")) {
        return -1;
    }
    const std::unique_ptr<wl_display, decltype(disconnect)> display(connect(nullptr), disconnect);
    if (!display) {
        return -1;
    }
    // What wl_display_get_registry and wl_registry_add_listener do, through the symbols above.
    auto* displayProxy = reinterpret_cast<wl_proxy*>(display.get());
    wl_proxy* registry = marshal(displayProxy, WL_DISPLAY_GET_REGISTRY, registryInterface,
                                 version(displayProxy), 0, nullptr);
    if (registry == nullptr) {
        return -1;
    }
    bool offered = false;
    addListener(
        registry,
        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kRegistryListener)),
        &offered);
    const bool answered = roundtrip(display.get()) >= 0;
    destroy(registry);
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
