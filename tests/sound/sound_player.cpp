// The game window with the desktop's beep, playing a miss or the last placement on each line read.
// Input lines: "miss" (a click on a given cell), "finish" (problem 1 solved to its last cell).
// Each is answered with "done LINE" once the click is handled; the beep itself is asynchronous.
#include <QApplication>
#include <iostream>
#include <string>

#include "game_fixture.h"
#include "ui/appearance.h"
#include "ui/desktop_beeper.h"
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
    QCoreApplication::processEvents();
    std::cout << "platform " << QGuiApplication::platformName().toStdString() << std::endl;

    const puzzle::Problem& problem = puzzle::kProblem1;
    std::string line;
    while (std::getline(std::cin, line)) {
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
            return 2;
        }
        QCoreApplication::processEvents();
        std::cout << "done " << line << std::endl;
    }
    return 0;
}
