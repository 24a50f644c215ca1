// The desktop's settings the game follows, without the platform theme plugin that would
// otherwise carry them.
#pragma once

namespace jikaban::ui {

// Before the application object: unless the player chose a platform theme (QT_QPA_PLATFORMTHEME
// or -platformtheme), Qt is told not to follow the desktop's look, so it loads no theme plugin:
// in a GNOME-like session that is the GTK 3 theme, GTK itself and some 36 libraries, for a game
// that draws with its own fonts, colours and style and opens no file dialogs. Returns whether the
// theme was left out.
bool LeaveOutPlatformTheme(int argc, char** argv);

// After it: what the theme carried and a player notices here, taken from where the desktop
// publishes it, the X settings daemon (the double-click time, since a double click is two
// clicks on the board, and the text cursor's blink). The display's DPI and scale, the input
// method and the event-sound setting never came from the theme.
void FollowDesktopSettings();

}  // namespace jikaban::ui
