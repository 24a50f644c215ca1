// The beep as a desktop plays it: the sound theme's "bell" through the sound server, else the X
// bell.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "window/beeper.h"

namespace jikaban::ui {

// Beep() only hands the request to a worker thread, started on the first beep, so neither the
// window's thread nor start-up ever waits for the sound library or the sound server. The worker
// loads libcanberra at run time (the game does not link it) and plays the event "bell" of the
// desktop's sound theme, unless the desktop has event sounds turned off; where that is off, or no
// sound server answers, or libcanberra is not installed, the window's thread rings the X bell
// instead, as the toolkit's beep always did (Wayland has none). Beeps asked for while the worker
// is busy starting one are heard as one: played together they would sound as one anyway.
// Create and destroy it on the thread that runs the application's event loop, while the
// application object exists.
class DesktopBeeper final : public Beeper {
public:
    DesktopBeeper() = default;
    DesktopBeeper(const DesktopBeeper&) = delete;
    DesktopBeeper& operator=(const DesktopBeeper&) = delete;
    // Starts a beep still waiting, then ends the worker.
    ~DesktopBeeper();

    void Beep() override;

private:
    void Run(std::stop_token stop, std::string applicationName);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool pending_ = false;
    std::jthread worker_;  // last: it stops and joins before the members it uses go
};

}  // namespace jikaban::ui
