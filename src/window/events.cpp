// Event delivery one at a time.
#include "events.h"

#include <utility>

namespace jikaban {

void EventHub::Connect(Ctl name, Event event, Handler handler) {
    handlers_[Slot(name, event)] = std::move(handler);
}

bool EventHub::HasHandler(Ctl name, Event event) const {
    return static_cast<bool>(handlers_[Slot(name, event)]);
}

void EventHub::Raise(ControlId id, Event event, const MouseArgs& args) {
    if (delivering_) {
        pending_.push_back({id, event, args});
        return;
    }
    // Cleared on the way out, even if a handler throws, so later events are not lost.
    struct Delivering {
        bool& flag;
        explicit Delivering(bool& f) : flag(f) { flag = true; }
        ~Delivering() { flag = false; }
    } guard(delivering_);
    Deliver(id, event, args);
    while (!pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        Deliver(next.id, next.event, next.args);
    }
}

void EventHub::Deliver(ControlId id, Event event, const MouseArgs& args) const {
    if (const Handler& h = handlers_[Slot(id.name, event)]) {
        h(id.index, args);
    }
}

}  // namespace jikaban
