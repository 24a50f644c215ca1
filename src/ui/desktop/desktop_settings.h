// The desktop's settings the game follows, without the platform theme plugin that would
// otherwise carry them.
#pragma once

#include <functional>
#include <string_view>

class QWidget;

namespace jikaban::ui {

// Before the application object: unless the player chose a platform theme (QT_QPA_PLATFORMTHEME
// or -platformtheme), Qt is told not to follow the desktop's look, so it loads no theme plugin:
// in a GNOME-like session that is the GTK 3 theme, GTK itself and some 36 libraries, for a game
// that draws with its own fonts, colours and style and opens no file dialogs. Returns whether the
// theme was left out.
bool LeaveOutPlatformTheme(int argc, char** argv);

// After it, with the window shown: what the theme carried and a player notices here (the
// double-click time, since a double click is two clicks on the board, and the text cursor's
// blink), taken from where the desktop publishes it. On X11 that is the X settings daemon, read at
// once over Qt's connection. Wayland has none: there, in a desktop for which Qt would have loaded
// GTK's theme (GNOME and the other GTK desktops), it is GSettings, where GTK itself reads them on
// Wayland; loading GIO and the settings backend would add some 5.5 M instructions to the 67 M of
// the game's start-up, so they are read only once `window` has drawn its first frame. `followed`,
// where given, is called once that is done (at once where there is nothing to wait for). The
// display's DPI and scale, the input method and the event-sound setting never came from the theme.
void FollowDesktopSettings(const QWidget& window, std::function<void()> followed = {});

// Whether Qt picks GTK's theme for this desktop (XDG_CURRENT_DESKTOP, a colon-separated list):
// GNOME, Cinnamon, Unity, MATE, Xfce and LXDE.
bool GtkThemedDesktop(std::string_view currentDesktop);

}  // namespace jikaban::ui
