// Event delivery: one handler per control event, array members passing their index, and events
// delivered strictly one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "controls.h"

namespace jikaban {

enum class Event : std::uint8_t { Load, Click, MouseDown, Timer };
inline constexpr int kEventCount = 4;

enum class MouseButton : std::uint8_t { Left = 1, Right = 2, Middle = 4 };

// What MouseDown reports besides the index; positions are in twips within the control.
struct MouseArgs {
    MouseButton button = MouseButton::Left;
    int shift = 0;  // 1 Shift, 2 Ctrl, 4 Alt
    int x = 0;
    int y = 0;
};

// Watches delivery from outside the handlers, whatever raised the events: told around each
// delivered event, and once the last event queued behind an outermost Raise has run. A watcher
// compares the form before and after; it never raises events or writes properties itself.
class DeliveryWatcher {
public:
    virtual void Delivering(ControlId id, Event event) = 0;
    virtual void Delivered(ControlId id, Event event) = 0;
    virtual void Settled() = 0;

protected:
    ~DeliveryWatcher() = default;
};

class EventHub {
public:
    using Handler = std::function<void(int index, const MouseArgs& args)>;

    void Connect(Ctl name, Event event, Handler handler);
    bool HasHandler(Ctl name, Event event) const;

    // Runs the handler of this control event, if any. An event raised while a handler runs waits
    // until that handler (and any event queued before it) has finished. A handler that throws
    // does not stop the delivery: the events queued behind it still run, in order, and then the
    // first exception reaches the caller. An id that names no control raises nothing: every
    // index that comes from input is checked here, once, before any handler uses it.
    void Raise(ControlId id, Event event, const MouseArgs& args = {});

    // Whether a Raise is under way: its watchers' Settled is still to come.
    bool Delivering() const { return delivering_; }

    // Watchers are told in the order they were added; delivery to an unhandled event is told too.
    void AddWatcher(DeliveryWatcher* watcher) { watchers_.push_back(watcher); }
    void RemoveWatcher(DeliveryWatcher* watcher) { std::erase(watchers_, watcher); }

private:
    struct Pending {
        ControlId id;
        Event event;
        MouseArgs args;
    };
    void Deliver(ControlId id, Event event, const MouseArgs& args) const;
    static std::size_t Slot(Ctl name, Event event) {
        return static_cast<std::size_t>(name) * kEventCount + static_cast<std::size_t>(event);
    }

    std::array<Handler, kCtlCount * kEventCount> handlers_;
    std::deque<Pending> pending_;
    std::vector<DeliveryWatcher*> watchers_;
    bool delivering_ = false;
};

}  // namespace jikaban
