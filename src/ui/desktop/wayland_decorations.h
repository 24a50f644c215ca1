// The window's title bar and close button on Wayland without a GL driver in the game.
#pragma once

namespace jikaban::ui {

enum class WindowDecoration {
    Platform,    // not on Wayland, or the player chose Qt's decoration settings: left to Qt
    Compositor,  // the compositor draws it (xdg-decoration, server side)
    Game,        // the game draws its own, in software (DrawnFrame)
};

// Before the application object. Qt's own Wayland decorations are drawn only when its client
// buffer integration says it can draw them, and asking it loads EGL and the GL driver (Mesa with
// LLVM: some 55 MB resident) into a game that never draws with GL. So where Qt is about to use
// Wayland and the player set none of QT_WAYLAND_DISABLE_WINDOWDECORATION, QT_WAYLAND_DECORATION
// and QT_WAYLAND_CLIENT_BUFFER_INTEGRATION, Qt's decorations are turned off; the compositor is
// asked whether it offers server-side decorations (then Qt asks for them), and where it does not,
// as GNOME's does not, the game is to draw its own frame.
WindowDecoration ChooseWindowDecoration(int argc, char** argv);

// Whether the compositor at WAYLAND_DISPLAY offers zxdg_decoration_manager_v1: 1 if it does, 0
// if not, -1 when no compositor answers.
int CompositorOffersServerSideDecorations();

}  // namespace jikaban::ui
