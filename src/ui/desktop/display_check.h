// A game started where no display answers says so in one line and exits with status 1, instead
// of Qt's abort with its advice to reinstall.
#pragma once

#include <string>

namespace jikaban::ui {

// Lives while the application object is built. Meanwhile what the platform's start prints is held
// back; if no platform plugin can open its display, the game prints DisplayFailure's line and
// exits with status 1. Once the display is open, what was held back is printed after all.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};

// The line that says which displays could not be opened, for these arguments and this
// environment: the platforms Qt tries (-platform, QT_QPA_PLATFORM, or Wayland before X11 in a
// Wayland session), each with the display it names.
std::string DisplayFailure(int argc, char** argv);

}  // namespace jikaban::ui
