// The game window with the desktop's beep, playing a miss or the last placement on each line read.
// Input lines: "miss" (a click on a given cell), "finish" (problem 1 solved to its last cell).
// Each is answered with "done LINE" once the click is handled. The beep itself is asynchronous,
// and the event loop keeps running between lines, as the X bell is rung from it.
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <iostream>
#include <string>

#include "game_fixture.h"
#include "ui/appearance.h"
#include "ui/desktop/desktop_beeper.h"
#include "ui/form_view.h"

using namespace jikaban;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jikaban sound test"));
    ui::InstallFontSubstitution();
    ui::DesktopBeeper beeper;
    testing::StartedGame game;
    game.form.SetBeeper(&beeper);
    ui::FormView view(game.form);
    view.show();
    game.NewGame("1");
    std::cout << "platform " << QGuiApplication::platformName().toStdString() << std::endl;

    const puzzle::Problem& problem = puzzle::kProblem1;
    auto step = [&](const std::string& line) {
        if (line == "miss") {
            int given = 0;
            while (problem.givens[given] == 0) {
                ++given;
            }
            game.Choose(0);
            game.ClickCell(given);
        } else if (line == "finish") {
            game.SolveAll(problem);
        } else {
            std::cerr << "unknown step: " << line << std::endl;
            QCoreApplication::exit(2);
            return;
        }
        std::cout << "done " << line << std::endl;
    };
    std::string input;
    QSocketNotifier stdinReady(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        input.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
            step(input.substr(0, end));
            input.erase(0, end + 1);
        }
    });
    return QApplication::exec();
}
