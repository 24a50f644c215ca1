// Starts 字花盤: builds the window in its designed state, raises Load, shows it and runs.
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <optional>

#include "appearance.h"
#include "form_view.h"
#include "play/game.h"
#include "ui/desktop/command_line.h"
#include "ui/desktop/desktop_beeper.h"
#include "ui/desktop/desktop_settings.h"
#include "ui/desktop/display_check.h"
#include "ui/desktop/drawn_frame.h"
#include "ui/desktop/font_setup.h"
#include "ui/desktop/qt_japanese.h"
#include "ui/desktop/scale_settings.h"
#include "ui/desktop/search_path.h"
#include "ui/desktop/wayland_decorations.h"
#include "ui/desktop/window_lifetime.h"
#include "ui/desktop/window_placement.h"
#include "window/form.h"

int main(int argc, char* argv[]) {
    // Before any library can start a program: none comes from the folder the game started in.
    jikaban::ui::MakeSearchPathSafe();
    // Answered before anything else, so that they need no display and open no window.
    if (const auto answer =
            jikaban::ui::AnswerCommandLine(argc, argv, JIKABAN_PRODUCT_NAME, JIKABAN_VERSION)) {
        std::fputs(answer->text.c_str(), answer->status == 0 ? stdout : stderr);
        return answer->status;
    }
    // Before Qt's font database is built: it then lists the game's font, not every font. Without
    // that font another Japanese Gothic stands in, and the player is told which package is missing.
    const jikaban::ui::GameFont font = jikaban::ui::SetUpGameFont();
    if (!font.warning.empty()) {
        std::fprintf(stderr, "%s\n", font.warning.c_str());
    }
    const jikaban::ui::ScaleSettings scale = jikaban::ui::TakeScaleSettings();
    for (const std::string& warning : scale.warnings) {
        std::fprintf(stderr, "%s\n", warning.c_str());
    }
    const bool themeLeftOut = jikaban::ui::LeaveOutPlatformTheme(argc, argv);
    std::optional<jikaban::ui::DisplayCheck> displayCheck(std::in_place, argc, argv);
    // Inside the display check: what libwayland says of a compositor it cannot reach is held
    // back with the platform's own messages.
    const auto decoration = jikaban::ui::ChooseWindowDecoration(argc, argv);
    // On X11 Qt hands each repaint to the server through shared memory, and before it paints
    // again where it last did it waits for the server to be done: a round trip, which wakes the
    // game three times for each tick of the clock's box instead of once. Sent over the socket, a
    // repaint needs no wait; a whole-window repaint costs more that way, measured in
    // bench/README.md. Set in the environment, the player's choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication app(argc, argv);
    displayCheck.reset();
    // The class in WM_CLASS, matched to jikaban.desktop, must be ASCII; the name shown is not.
    QApplication::setApplicationName(QStringLiteral("jikaban"));
    QApplication::setApplicationDisplayName(QStringLiteral(JIKABAN_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(JIKABAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("jikaban"));
    // One look on every desktop, and a style that honours the designed button colour.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    jikaban::ui::InstallFontSubstitution(font.family);
    jikaban::ui::InstallQtJapanese();

    jikaban::ui::DesktopBeeper beeper;
    jikaban::Form1 form;
    form.SetBeeper(&beeper);
    jikaban::play::Game game(form);
    jikaban::ui::FormView view(game);
    form.RaiseLoad();
    // Where nobody else decorates the window on Wayland, the game's own frame holds the view.
    std::optional<jikaban::ui::DrawnFrame> frame;
    if (decoration == jikaban::ui::WindowDecoration::Game) {
        frame.emplace(view);
    }
    QWidget& window = frame ? static_cast<QWidget&>(*frame) : view;
    jikaban::ui::PlaceOnScreen(window, scale,
                               frame ? jikaban::ui::DrawnFrame::Margins() : QMargins());
    window.show();
    if (themeLeftOut) {
        jikaban::ui::FollowDesktopSettings(window);
    }
    const jikaban::ui::QuitWhenDestroyed endsWithItsWindow(window);
    return QApplication::exec();
}
