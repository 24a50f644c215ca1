// When a repeating timer's ticks fall due: at its start plus whole intervals on a monotonic clock,
// so that a late or stalled event loop delays ticks but never loses them, and a hold (the game's
// pause) delays them by exactly the time it lasted.
#pragma once

#include <chrono>

namespace jikaban {

class TickSchedule {
public:
    // Monotonic: the time a suspended machine sleeps does not count, as for the game's clock.
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = Clock::duration;

    // Starts counting afresh from now, whatever was counted before.
    void Start(std::chrono::milliseconds interval, TimePoint now) {
        interval_ = interval;
        next_ = now + interval;
        heldAt_ = now;  // a start during a hold counts from the start, not from the hold
    }
    void Stop() { interval_ = Duration::zero(); }
    bool Running() const { return interval_ > Duration::zero(); }

    // While held no tick falls due; on release the interval that was running goes on where it
    // stopped, so only the time outside holds is counted.
    void Hold(TimePoint now) {
        if (!held_) {
            held_ = true;
            heldAt_ = now;
        }
    }
    void Release(TimePoint now) {
        if (held_) {
            held_ = false;
            next_ += now - heldAt_;
        }
    }
    bool Held() const { return held_; }

    // Whether a tick is due at now; if so it counts as delivered, and the next one falls due a
    // whole interval after it, not after now.
    bool TakeDue(TimePoint now) {
        if (!Running() || held_ || now < next_) {
            return false;
        }
        next_ += interval_;
        return true;
    }

    // How long until the next tick falls due: zero when one already has, or when stopped or held.
    Duration UntilNext(TimePoint now) const {
        return Running() && !held_ && now < next_ ? next_ - now : Duration::zero();
    }

private:
    Duration interval_ = Duration::zero();
    TimePoint next_;
    bool held_ = false;
    TimePoint heldAt_;
};

}  // namespace jikaban
