// The game window with the desktop's beep, playing a miss or the last placement on each line read.
// Input lines: "miss" (a click on a given cell), "finish" (problem 1 solved to its last cell),
// "nothread" (a miss while the system refuses the window's thread a new thread, as it does when
// the process or the user has used up its threads). Each is answered with "done LINE" once the
// click is handled. The beep itself is asynchronous, and the event loop keeps running between
// lines, as the X bell is rung from it.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <iostream>
#include <string>

#include "game_fixture.h"
#include "ui/appearance.h"
#include "ui/desktop/desktop_beeper.h"
#include "ui/form_view.h"

using namespace jikaban;

namespace {

pthread_t windowThread;
bool refuseThreads = false;  // read and written on the window's thread only

}  // namespace

// Every thread the process starts comes through here, ahead of the C library's (and of a
// sanitizer's): while a step asks for it, the window's thread gets what the system answers when
// it has no thread to give.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    if (refuseThreads && pthread_equal(pthread_self(), windowThread) != 0) {
        return EAGAIN;
    }
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attr, start, arg);
}

int main(int argc, char* argv[]) {
    windowThread = pthread_self();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jikaban sound test"));
    ui::InstallFontSubstitution();
    ui::DesktopBeeper beeper;
    testing::StartedGame game;
    game.form.SetBeeper(&beeper);
    ui::FormView view(game.game);
    view.show();
    game.NewGame("1");
    std::cout << "platform " << QGuiApplication::platformName().toStdString() << std::endl;

    const puzzle::Problem& problem = puzzle::kProblem1;
    auto miss = [&] {
        int given = 0;
        while (problem.givens[given] == 0) {
            ++given;
        }
        game.Choose(0);
        game.ClickCell(given);
    };
    auto step = [&](const std::string& line) {
        if (line == "miss") {
            miss();
        } else if (line == "nothread") {
            refuseThreads = true;
            miss();
            refuseThreads = false;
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
