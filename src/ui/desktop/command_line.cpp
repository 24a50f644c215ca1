// The command line, read before Qt is: what the game answers itself and what it leaves to Qt.
#include "command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace jikaban::ui {
namespace {

// The options QGuiApplication, QApplication and the xcb platform take from the command line, by
// whether a value follows. Qt reads each with one dash or two.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
};
// Options that take no value: each is accepted by itself and the next argument is checked afresh.
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "widgetcount", "qdevel", "testability", "sync", "nograb", "dograb",
};
// Given as -option=value only.
constexpr std::array<std::string_view, 3> kQtOptionsJoined = {
    "style=", "stylesheet=", "qmljsdebugger="};

// An exact match only, so "style=fusion" is not found here and is left to the joined table.
bool Among(const auto& table, std::string_view option) {
    return std::find(table.begin(), table.end(), option) != table.end();
}

std::string Help(const std::string& program, const std::string& name) {
    return "Usage: " + program + " [OPTION]...\n" + name +
           " (jikaban): a kanji number-place puzzle. Fill the 9 x 9 board with nine kanji so that\n"
           "each stands once in every row, column and 3 x 3 block.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Qt's own options are passed on to Qt, among them -platform NAME, -display DISPLAY,\n"
           "-reverse, -style NAME, -qwindowgeometry GEOMETRY and -qwindowtitle TITLE.\n"
           "See jikaban(6).\n";
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv,
                                                   const std::string& name,
                                                   const std::string& version) {
    // With argc of 0 or a null argv[0], messages name the program jikaban.
    const std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "jikaban";
    auto refuse = [&](const std::string& why) {
        return CommandLineAnswer{2, program + ": " + why + " (see " + program + " --help)\n"};
    };
    // --help and --version win wherever they stand, as with GNU programs.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            return CommandLineAnswer{0, Help(program, name)};
        }
        if (arg == "--version") {
            return CommandLineAnswer{0, name + " (jikaban) " + version + "\n"};
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            // The game takes no operands, so anything after "--" is refused, while a trailing "--"
            // alone is accepted.
            if (i + 1 < argc) {
                return refuse("unexpected argument '" + std::string(argv[i + 1]) + "'");
            }
            break;
        }
        // A bare "-" or any word not starting with a dash is an operand and is refused.
        if (arg.size() < 2 || arg[0] != '-') {
            return refuse("unexpected argument '" + std::string(arg) + "'");
        }
        // One or two dashes are stripped, so "-display" and "--display" both become "display";
        // "---display" leaves "-display", which no table holds.
        std::string_view option = arg.substr(arg.starts_with("--") ? 2 : 1);
        if (Among(kQtFlags, option)) {
            continue;
        }
        if (Among(kQtOptionsWithValue, option)) {
            // The next argument is taken as the value whatever it looks like, even "-reverse"; a
            // value-taking option as the last argument is refused.
            if (++i >= argc) {
                return refuse("option '" + std::string(arg) + "' needs a value");
            }
            continue;
        }
        // A prefix match, so "-style=fusion" and "--qmljsdebugger=port:1234" pass with their
        // values attached.
        const bool joined = std::any_of(kQtOptionsJoined.begin(), kQtOptionsJoined.end(),
                                        [&](std::string_view p) { return option.starts_with(p); });
        if (!joined) {
            return refuse("unknown option '" + std::string(arg) + "'");
        }
    }
    // Every argument passed, and argv is left as it was for Qt to read.
    return std::nullopt;
}

}  // namespace jikaban::ui
