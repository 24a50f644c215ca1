// Reading the desktop's XSettings: the property's format, parsed without trusting its writer.
#include "xsettings.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace jikaban::ui {
namespace {

// A read cursor over the property that refuses to step past its end.
class Reader {
public:
    // Holds a view of the property bytes and does not own them, so the bytes must outlive the
    // reader. Every read compares against the bytes still left, never against at_ plus the
    // request, so a huge length cannot wrap the sum, and at_ never passes the end.
    Reader(std::span<const std::uint8_t> data, bool bigEndian) : data_(data), big_(bigEndian) {}

    // On failure the cursor stays where it was.
    bool Skip(std::size_t n) {
        if (n > data_.size() - at_) {
            return false;
        }
        at_ += n;
        return true;
    }
    // Reads a 1-, 2- or 4-byte unsigned number, most significant byte first. For little-endian
    // data it walks the bytes backwards: the bytes 01 02 at width 2 give 0x0201.
    std::optional<std::uint32_t> Card(std::size_t width) {
        if (width > data_.size() - at_) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::uint32_t byte = data_[at_ + (big_ ? i : width - 1 - i)];
            value = (value << 8) | byte;
        }
        at_ += width;
        return value;
    }
    // `n` bytes of text, then the padding that brings it to a multiple of four.
    std::optional<std::string> Text(std::size_t n) {
        // Rounds n up to a multiple of four: 5 gives 8, 8 stays 8. The text and its padding must
        // both be present, or nothing is read.
        const std::size_t padded = n + (4 - n % 4) % 4;
        if (n > data_.size() - at_ || padded > data_.size() - at_) {
            return std::nullopt;
        }
        std::string text(reinterpret_cast<const char*>(data_.data() + at_), n);
        at_ += padded;
        return text;
    }
    bool AtEnd() const { return at_ == data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    bool big_;
};

enum class SettingType : std::uint8_t { Integer = 0, String = 1, Color = 2 };

// Any type number outside the three known ones ends the switch and gives nullopt, which makes the
// whole parse fail.
std::optional<XSettingValue> ReadValue(Reader& in, std::uint32_t type) {
    switch (static_cast<SettingType>(type)) {
        case SettingType::Integer:
            if (const auto v = in.Card(4)) {
                return static_cast<std::int32_t>(*v);
            }
            return std::nullopt;
        case SettingType::String:
            if (const auto n = in.Card(4)) {
                if (auto text = in.Text(*n)) {
                    return std::move(*text);
                }
            }
            return std::nullopt;
        case SettingType::Color: {
            // Stored red, blue, green, alpha.
            const auto r = in.Card(2), b = in.Card(2), g = in.Card(2), a = in.Card(2);
            if (!a) {
                return std::nullopt;
            }
            return XSettingColor{std::uint16_t(*r), std::uint16_t(*g), std::uint16_t(*b),
                                 std::uint16_t(*a)};
        }
    }
    return std::nullopt;
}

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// A failed request gives no reply, and then XCB_ATOM_NONE, the same as an atom that was never
// interned.
xcb_atom_t AtomReply(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                  &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

// Byte 0 gives the byte order: 0 for little-endian, 1 for big-endian, and anything else is
// rejected. Any bad length, unknown type or leftover byte rejects the whole property, so no
// partial map is returned.
std::optional<XSettingsMap> ParseXSettings(std::span<const std::uint8_t> data) {
    if (data.empty() || data[0] > 1) {
        return std::nullopt;
    }
    Reader in(data, data[0] == 1);
    // The four bytes hold the order byte and three padding bytes. The serial is read only to step
    // past it.
    if (!in.Skip(4) || !in.Card(4)) {  // byte order and padding, then the owner's serial
        return std::nullopt;
    }
    const auto count = in.Card(4);
    if (!count) {
        return std::nullopt;
    }
    XSettingsMap settings;
    // Every setting takes at least 12 bytes, so a count the data cannot hold stops here at the
    // first missing one, not after a huge loop.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = in.Card(1);
        if (!type || !in.Skip(1)) {
            return std::nullopt;
        }
        const auto nameLength = in.Card(2);
        if (!nameLength) {
            return std::nullopt;
        }
        auto name = in.Text(*nameLength);
        if (!name || !in.Card(4)) {  // the name, then the serial it last changed at
            return std::nullopt;
        }
        auto value = ReadValue(in, *type);
        if (!value) {
            return std::nullopt;
        }
        settings.emplace(std::move(*name), std::move(*value));
    }
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return settings;
}

// Both atoms are requested before either reply is awaited, so the two requests need only one wait.
std::optional<XSettingsMap> ReadXSettings(xcb_connection_t* connection, int screen) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0 || screen < 0) {
        return std::nullopt;
    }
    // The prefix is 12 characters, which leaves room for any int screen number and the terminator.
    std::array<char, 32> selectionName{};
    const int length =
        std::snprintf(selectionName.data(), selectionName.size(), "_XSETTINGS_S%d", screen);
    static constexpr std::string_view kProperty = "_XSETTINGS_SETTINGS";
    const auto selectionCookie =
        xcb_intern_atom(connection, 1, std::uint16_t(length), selectionName.data());
    const auto propertyCookie =
        xcb_intern_atom(connection, 1, std::uint16_t(kProperty.size()), kProperty.data());
    const xcb_atom_t selection = AtomReply(connection, selectionCookie);
    const xcb_atom_t property = AtomReply(connection, propertyCookie);
    // Only-if-exists: atoms nobody interned mean nobody ever published settings.
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // The settings live on the window that owns the screen's selection.
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // Up to 1 MiB, far beyond any desktop's settings; a larger value is not read in part.
    constexpr std::uint32_t kMaxWords = 256 * 1024;
    // The length is counted in 32-bit words, so kMaxWords is 1 MiB. The property is not deleted,
    // and a reply of another type, of another format than bytes, or with bytes_after left over is
    // rejected.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, owner->owner, property, property, 0, kMaxWords),
            nullptr),
        &std::free);
    if (!reply || reply->format != 8 || reply->type != property || reply->bytes_after != 0) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    return ParseXSettings({bytes, size});
}

// milliseconds keeps only values from 1 to `most`. A double-click time of 400 stays 400, while 0
// or 20000 gives nullopt.
DesktopTimes FollowedTimes(std::optional<std::int32_t> doubleClickTime,
                           std::optional<bool> cursorBlink,
                           std::optional<std::int32_t> cursorBlinkTime,
                           std::optional<std::int32_t> cursorBlinkTimeout) {
    auto milliseconds = [](std::optional<std::int32_t> v, std::int32_t most) -> std::optional<int> {
        if (v && *v > 0 && *v <= most) {
            return *v;
        }
        return std::nullopt;
    };
    DesktopTimes times;
    times.doubleClickTime = milliseconds(doubleClickTime, 10'000);
    // An unset setting compares unequal to both false and 0, so blinking is assumed unless it is
    // turned off or its timeout is 0. In that case the flash time is 0.
    const bool blinks = cursorBlink != false && cursorBlinkTimeout != 0;
    times.cursorFlashTime = blinks ? milliseconds(cursorBlinkTime, 60'000) : std::optional<int>(0);
    // The timeout is in seconds, and it saturates when it is turned into milliseconds. 10 gives
    // 10000, while 3000000 is above INT_MAX / 1000 (2147483) and gives INT_MAX.
    if (cursorBlinkTimeout && *cursorBlinkTimeout > 0) {
        constexpr std::int32_t kLongestMs = std::numeric_limits<int>::max();
        times.caretRestTime =
            *cursorBlinkTimeout <= kLongestMs / 1000 ? *cursorBlinkTimeout * 1000 : kLongestMs;
    }
    return times;
}

DesktopXSettings FollowedSettings(const XSettingsMap& settings) {
    // A setting stored as a string or a colour counts as absent here.
    auto integer = [&](std::string_view name) -> std::optional<std::int32_t> {
        const auto found = settings.find(name);
        if (found == settings.end()) {
            return std::nullopt;
        }
        if (const auto* value = std::get_if<std::int32_t>(&found->second)) {
            return *value;
        }
        return std::nullopt;
    };
    // Any nonzero value means the cursor blinks.
    const auto blink = integer("Net/CursorBlink");
    const DesktopTimes times = FollowedTimes(
        integer("Net/DoubleClickTime"), blink ? std::optional<bool>(*blink != 0) : std::nullopt,
        integer("Net/CursorBlinkTime"), integer("Gtk/CursorBlinkTimeout"));
    DesktopXSettings followed;
    followed.doubleClickTime = times.doubleClickTime;
    followed.cursorFlashTime = times.cursorFlashTime;
    followed.caretRestTime = times.caretRestTime;
    if (const auto sounds = integer("Net/EnableEventSounds")) {
        followed.eventSounds = *sounds != 0;
    }
    return followed;
}

// Opens its own connection to DISPLAY, and xcb_connect fills in the screen number that DISPLAY
// names. A failed connection is caught by ReadXSettings through xcb_connection_has_error. The
// connection is closed on return.
std::optional<bool> XSettingsEventSounds() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return std::nullopt;
    }
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display, &screen), &xcb_disconnect);
    const auto settings = ReadXSettings(connection.get(), screen);
    return settings ? FollowedSettings(*settings).eventSounds : std::nullopt;
}

}  // namespace jikaban::ui
