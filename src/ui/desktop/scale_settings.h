// The scale factors the environment asks of Qt, made safe before Qt reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QScreen;

namespace jikaban::ui {

// Factors outside this range are ignored, and so is one that takes the scale beyond it with the
// others. At three eighths of the design (half size, shrunk by the player to the three quarters
// the window allows) a cell and its kanji are 15 pixels across, the least a player can still tell
// apart and hit; below it the window is only a picture of the game. Beyond ten times a common
// screen holds less than the game's smallest window, and Qt leaves the window unpainted at a
// hundred. Qt itself crashes on a negative factor and shrinks the window to one pixel at a huge
// one.
inline constexpr double kLeastScaleFactor = 0.375;
inline constexpr double kGreatestScaleFactor = 10.0;
// The resolution at which QT_FONT_DPI scales nothing: on X11 Qt scales the whole window by its
// share of it.
inline constexpr double kBaseDpi = 96.0;

// What the game takes out of QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS. Qt 6 paints child
// widgets at a device pixel ratio below one unscaled and clipped, leaving most of the window
// unpainted, so every factor below one is drawn by the game's own scaling while Qt runs at one.
struct ScaleSettings {
    // A screen's factor below one, for the screen of that name or, unnamed, at that position in
    // Qt's list of screens.
    struct ScreenFactor {
        std::string name;
        int position = 0;
        double factor = 1.0;
    };

    double global = 1.0;  // QT_SCALE_FACTOR's part, below one
    std::vector<ScreenFactor> screens;
    std::vector<std::string> warnings;  // one line each, for standard error

    // The scale the game draws its design at on a screen: its name, its position in Qt's list.
    double On(std::string_view screenName, int screenPosition) const;
    double On(const QScreen* screen) const;
};

// The settings taken from the values of QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI
// (nullopt: not set), and the values Qt is then to read instead (nullopt: unset the variable).
struct TakenScale {
    ScaleSettings settings;
    std::optional<std::string> scaleFactor;
    std::optional<std::string> screenScaleFactors;
    std::optional<std::string> fontDpi;
};
TakenScale TakeScale(std::optional<std::string_view> scaleFactor,
                     std::optional<std::string_view> screenScaleFactors,
                     std::optional<std::string_view> fontDpi);

// Call before the application object exists: rewrites the three variables as TakeScale says.
ScaleSettings TakeScaleSettings();

}  // namespace jikaban::ui
