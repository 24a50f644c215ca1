// Prints what the game reads from the XSettings of the display in DISPLAY, one setting a line,
// for the tests that publish settings on a private X server.
#include <xcb/xcb.h>

#include <cstdio>
#include <memory>

#include "ui/desktop/xsettings.h"

namespace {

struct Printer {
    const char* name;
    void operator()(std::int32_t v) const { std::printf("%s=int:%d\n", name, v); }
    void operator()(const std::string& v) const { std::printf("%s=str:%s\n", name, v.c_str()); }
    void operator()(const jikaban::ui::XSettingColor& c) const {
        std::printf("%s=rgba:%u,%u,%u,%u\n", name, c.red, c.green, c.blue, c.alpha);
    }
};

void PrintOptional(const char* name, const std::optional<int>& v) {
    if (v) {
        std::printf("followed %s=%d\n", name, *v);
    }
}

}  // namespace

int main() {
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screen), &xcb_disconnect);
    const auto settings = jikaban::ui::ReadXSettings(connection.get(), screen);
    if (!settings) {
        std::printf("no settings\n");
    } else {
        for (const auto& [name, value] : *settings) {
            std::visit(Printer{name.c_str()}, value);
        }
        const auto followed = jikaban::ui::FollowedSettings(*settings);
        PrintOptional("double-click", followed.doubleClickTime);
        PrintOptional("cursor-flash", followed.cursorFlashTime);
    }
    const auto sounds = jikaban::ui::XSettingsEventSounds();
    std::printf("event sounds: %s\n", !sounds ? "unset" : *sounds ? "on" : "off");
    return 0;
}
