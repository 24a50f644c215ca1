// Timer1 on a Qt timer: its ticks fall due on a monotonic schedule, and a timer that fires late
// delivers every tick it missed, each a whole run of the Timer handler. While the game is paused
// the clock holds its ticks back, so it counts only the seconds played.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "window/form.h"
#include "window/tick_schedule.h"

namespace jikaban::ui {

class GameClock : public QObject {
    Q_OBJECT
public:
    using Now = std::function<TickSchedule::TimePoint()>;

    // The form must outlive the clock.
    explicit GameClock(Form1& form, QObject* parent = nullptr);

    // Reads the time from another clock than the system's monotonic one (tests drive it).
    void SetNow(Now now);
    // Follows Timer1 after a write to its Interval: a positive one starts the countdown afresh,
    // zero stops it.
    void Sync();
    // What the Qt timer does when it fires: every tick due by now, one at a time, then a wait
    // for the next.
    void DeliverDue();
    // The pause: Hold first delivers the ticks already due, then holds the rest back; Release
    // lets them fall due again, the second that was running finishing where it stopped.
    void Hold();
    void Release();
    bool Held() const { return schedule_.Held(); }

    // Single-shot, armed for the time left until the next tick.
    const QTimer& Timer() const { return timer_; }

private:
    void Arm();

    Form1& form_;
    QTimer timer_;
    TickSchedule schedule_;
    Now now_ = TickSchedule::Clock::now;
};

}  // namespace jikaban::ui
