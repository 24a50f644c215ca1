// The beep as a desktop plays it: the sound theme's "bell" through the sound server, else the X
// bell.
#pragma once

#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "window/beeper.h"

namespace jikaban::ui {

// Beep() only hands the request to a worker thread, started on the first beep, so neither the
// window's thread nor start-up ever waits for the sound library or the sound server. The worker
// loads libcanberra at run time (the game does not link it) and plays the event "bell" of the
// desktop's sound theme, unless the desktop has event sounds turned off; where that is off, or no
// sound server answers, or libcanberra is not installed, the window's thread rings the X bell
// instead, as the toolkit's beep always did (Wayland has none).
//
// A sound server can also stop answering without closing the connection (a hung or stopped
// server), and the client library then waits up to 30 s inside a call that cannot be cancelled.
// So the window's thread gives the worker kStartLimit to connect to the server, and as long again
// to start the sound there; past that it rings the X bell, and rings it at once for every beep
// until the worker is free again. Closing waits for the worker at most kCloseLimit; a worker still
// held by the server then is left to finish on its own, and nothing it holds belongs to the beeper.
// Beeps asked for while the worker is busy starting one are heard as one: played together they
// would sound as one anyway. Create and destroy it on the thread that runs the application's event
// loop, while the application object exists.
class DesktopBeeper final : public Beeper {
public:
    // Long enough for a loaded machine to connect and start the first sound, which also puts it
    // into the server's cache; short enough that the X bell in its place still follows the click.
    static constexpr std::chrono::milliseconds kStartLimit{1000};
    static constexpr std::chrono::milliseconds kCloseLimit{1000};

    DesktopBeeper();
    DesktopBeeper(const DesktopBeeper&) = delete;
    DesktopBeeper& operator=(const DesktopBeeper&) = delete;
    // Lets the worker start a beep still waiting, then ends it or, past kCloseLimit, leaves it.
    ~DesktopBeeper();

    void Beep() override;

private:
    struct Exchange;

    static void Serve(std::shared_ptr<Exchange> exchange, std::string applicationName);
    bool StartWorker();
    void CheckDeadline();
    static void RingBell();

    std::shared_ptr<Exchange> exchange_;  // shared with the worker, which may outlive the beeper
    QTimer deadline_;                     // also where the worker asks for the X bell
    std::thread worker_;
    bool toldNoThread_ = false;
};

}  // namespace jikaban::ui
