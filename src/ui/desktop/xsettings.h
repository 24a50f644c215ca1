// The settings an X desktop publishes to every client through the XSettings selection: its
// settings daemon (GNOME's, Xfce's xfsettingsd, xsettingsd) keeps them there for toolkits to read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

struct xcb_connection_t;

namespace jikaban::ui {

struct XSettingColor {
    std::uint16_t red = 0, green = 0, blue = 0, alpha = 0;
    friend bool operator==(const XSettingColor&, const XSettingColor&) = default;
};

using XSettingValue = std::variant<std::int32_t, std::string, XSettingColor>;
using XSettingsMap = std::map<std::string, XSettingValue, std::less<>>;

// The settings in one _XSETTINGS_SETTINGS property value, in either byte order. The value comes
// from another client, so nothing in it is trusted: a wrong length, an unknown type, a count the
// data does not hold or bytes left over make the whole block unreadable (nullopt), as a toolkit
// would not act on half of a setting it cannot read. A name given twice keeps its first value.
std::optional<XSettingsMap> ParseXSettings(std::span<const std::uint8_t> data);

// The settings published for `screen` on an open connection; nullopt when no settings daemon
// owns the screen's selection or its property cannot be read whole.
std::optional<XSettingsMap> ReadXSettings(xcb_connection_t* connection, int screen);

// The double-click time and the text cursor's flash time (one whole on-and-off cycle) as Qt takes
// them, in ms, from what a desktop publishes, in XSettings or GSettings alike: a cursor that does
// not blink flashes every 0 ms. The blink's timeout, in seconds there, is how long the caret
// blinks without input before it rests (here in ms); as in GTK, a timeout of zero is a caret that
// does not blink, and one beyond a timer's reach (GNOME's "never") rests only after the longest
// wait a timer holds. A time out of bounds is a broken setting, not a player's choice, and is not
// followed.
struct DesktopTimes {
    std::optional<int> doubleClickTime;
    std::optional<int> cursorFlashTime;
    std::optional<int> caretRestTime;
};
DesktopTimes FollowedTimes(std::optional<std::int32_t> doubleClickTime,
                           std::optional<bool> cursorBlink,
                           std::optional<std::int32_t> cursorBlinkTime,
                           std::optional<std::int32_t> cursorBlinkTimeout);

// The few settings the game follows, as the desktop gives them.
struct DesktopXSettings {
    std::optional<int> doubleClickTime;  // ms, Net/DoubleClickTime
    // ms for one whole on-and-off cycle, Net/CursorBlinkTime; 0 when Net/CursorBlink says the
    // cursor does not blink at all.
    std::optional<int> cursorFlashTime;
    std::optional<int> caretRestTime;  // ms, from Gtk/CursorBlinkTimeout in seconds
    std::optional<bool> eventSounds;   // Net/EnableEventSounds
};
DesktopXSettings FollowedSettings(const XSettingsMap& settings);

// Net/EnableEventSounds of the display in DISPLAY, read over a connection of its own (so any
// thread may ask): nullopt where there is no X display, no settings daemon or no such setting.
std::optional<bool> XSettingsEventSounds();

}  // namespace jikaban::ui
