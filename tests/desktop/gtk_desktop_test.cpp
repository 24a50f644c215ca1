// Which desktops Qt would have given its GTK 3 theme, and so whose GSettings the game reads on
// Wayland: XDG_CURRENT_DESKTOP as sessions really set it.
#include <gtest/gtest.h>

#include "ui/desktop/desktop_settings.h"

namespace jikaban::ui {
namespace {

TEST(GtkThemedDesktop, NamesTheDesktopsQtGivesTheGtkTheme) {
    const struct {
        const char* currentDesktop;
        bool gtk;
    } cases[] = {
        {"GNOME", true},
        {"ubuntu:GNOME", true},  // Ubuntu's session
        {"X-Cinnamon", true},    // compared in capitals, as Qt does
        {"XFCE", true},
        {"MATE", true},
        {"Unity:Unity7:ubuntu", true},
        {"LXDE", true},
        {"KDE", false},
        {"sway", false},
        {"GNOME-Flashback-Extra", false},  // a whole name, not a prefix
        {"", false},
        {":", false},
        {"Budgie:GNOME", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentDesktop);
        EXPECT_EQ(GtkThemedDesktop(c.currentDesktop), c.gtk);
    }
}

}  // namespace
}  // namespace jikaban::ui
