// Timer1's ticks from a Qt single-shot timer re-armed against a monotonic deadline.
#include "game_clock.h"

#include <chrono>
#include <utility>

namespace jikaban::ui {

GameClock::GameClock(Form1& form, QObject* parent) : QObject(parent), form_(form) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameClock::DeliverDue);
}

void GameClock::SetNow(Now now) {
    now_ = std::move(now);
}

void GameClock::Sync() {
    if (form_.Timer1.Running()) {
        schedule_.Start(std::chrono::milliseconds(form_.Timer1.Interval()), now_());
    } else {
        schedule_.Stop();
    }
    Arm();
}

void GameClock::DeliverDue() {
    // A handler that writes Interval restarts or stops the schedule through Sync, which this
    // loop then sees.
    while (schedule_.TakeDue(now_())) {
        form_.Tick();
    }
    Arm();
}

void GameClock::Hold() {
    // Seconds that ended before the pause were played: they count now, not after it.
    DeliverDue();
    schedule_.Hold(now_());
    Arm();
}

void GameClock::Release() {
    schedule_.Release(now_());
    Arm();
}

void GameClock::Arm() {
    if (!schedule_.Running() || schedule_.Held()) {
        timer_.stop();
        return;
    }
    // Rounded up: a timer that fires a fraction early would find nothing due and fire again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(schedule_.UntilNext(now_()));
    timer_.start(static_cast<int>(wait.count()));
}

}  // namespace jikaban::ui
