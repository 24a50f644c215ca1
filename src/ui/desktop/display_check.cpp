// Qt's fatal "no platform plugin could be initialized" turned into one line and status 1; the
// platform's own messages are held in memory until the outcome is known.
#include "display_check.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace jikaban::ui {
namespace {

QtMessageHandler previousHandler = nullptr;
std::string failureLine;
int savedStderr = -1;  // the real stderr while the platform's messages are held back
int heldStderr = -1;   // where they are held

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        if (end > start) {
            parts.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// `xDisplay` is the display named by -display, which xcb takes before DISPLAY.
std::string Describe(const std::string& platform, const std::string& xDisplay) {
    const std::string name = platform.substr(0, platform.find(':'));  // options follow a colon
    if (name == "xcb") {
        const std::string display = xDisplay.empty() ? Env("DISPLAY") : xDisplay;
        return display.empty() ? "X11 display (DISPLAY is not set)"
                               : "X11 display \"" + display + "\"";
    }
    if (name.starts_with("wayland")) {
        std::string display = Env("WAYLAND_DISPLAY");
        if (display.empty()) {
            display = "wayland-0";
        }
        std::string text = "Wayland display \"" + display + "\"";
        if (!display.starts_with('/') && Env("XDG_RUNTIME_DIR").empty()) {
            text += " (XDG_RUNTIME_DIR is not set)";
        }
        return text;
    }
    return "platform \"" + name + "\"";
}

// Puts the held messages back on stderr, or drops them.
void StopHolding(bool replay) {
    if (savedStderr < 0) {
        return;
    }
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    savedStderr = -1;
    if (replay && lseek(heldStderr, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(heldStderr, buffer, sizeof buffer)) > 0) {
            if (write(STDERR_FILENO, buffer, static_cast<std::size_t>(n)) != n) {
                break;
            }
        }
    }
    close(heldStderr);
    heldStderr = -1;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        if (message.contains(QStringLiteral("platform plugin"))) {
            StopHolding(false);
            std::fprintf(stderr, "%s\n", failureLine.c_str());
            std::_Exit(1);
        }
        StopHolding(true);  // another fatal error: everything Qt said, then its abort
    }
    previousHandler(type, context, message);
}

}  // namespace

std::string DisplayFailure(int argc, char** argv) {
    std::string platforms, xDisplay;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            platforms = argv[i + 1];
        } else if (std::strcmp(argv[i], "-display") == 0 ||
                   std::strcmp(argv[i], "--display") == 0) {
            xDisplay = argv[i + 1];
        }
    }
    if (platforms.empty()) {
        platforms = Env("QT_QPA_PLATFORM");
    }
    if (platforms.empty()) {
        const bool wayland =
            !Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland";
        platforms = wayland ? "wayland;xcb" : "xcb";
    }
    std::string line = "jikaban: cannot open a display:";
    const char* separator = " ";
    for (const std::string& platform : Split(platforms)) {
        line += separator + Describe(platform, xDisplay);
        separator = ", ";
    }
    return line;
}

DisplayCheck::DisplayCheck(int argc, char** argv) {
    failureLine = DisplayFailure(argc, argv);
    savedStderr = dup(STDERR_FILENO);
    heldStderr = memfd_create("jikaban-start", MFD_CLOEXEC);
    if (savedStderr < 0 || heldStderr < 0 || dup2(heldStderr, STDERR_FILENO) < 0) {
        // Nothing can be held back; the messages then simply come first.
        if (savedStderr >= 0) {
            close(savedStderr);
            savedStderr = -1;
        }
        if (heldStderr >= 0) {
            close(heldStderr);
            heldStderr = -1;
        }
    }
    previousHandler = qInstallMessageHandler(OnMessage);
}

DisplayCheck::~DisplayCheck() {
    qInstallMessageHandler(previousHandler);
    StopHolding(true);
}

}  // namespace jikaban::ui
