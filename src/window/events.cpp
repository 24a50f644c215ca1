// Event delivery one at a time.
#include "events.h"

#include <exception>
#include <utility>

namespace jikaban {

// A later Connect replaces the earlier handler; every member of an array shares its one slot.
void EventHub::Connect(Ctl name, Event event, Handler handler) {
    handlers_[Slot(name, event)] = std::move(handler);
}

bool EventHub::HasHandler(Ctl name, Event event) const {
    return static_cast<bool>(handlers_[Slot(name, event)]);
}

void EventHub::Raise(ControlId id, Event event, const MouseArgs& args) {
    if (!NamesAControl(id)) {
        return;
    }
    // A Raise from inside a handler only queues, so handlers never nest.
    if (delivering_) {
        pending_.push_back({id, event, args});
        return;
    }
    delivering_ = true;
    std::exception_ptr failure;
    auto deliver = [&](ControlId to, Event what, const MouseArgs& with) {
        for (DeliveryWatcher* w : watchers_) {
            w->Delivering(to, what);
        }
        try {
            Deliver(to, what, with);
        } catch (...) {
            // Only the first exception is kept; later ones are dropped.
            if (!failure) {
                failure = std::current_exception();
            }
        }
        for (DeliveryWatcher* w : watchers_) {
            w->Delivered(to, what);
        }
    };
    deliver(id, event, args);
    // Events queued by the handlers run here may queue more; the loop drains them first in, first
    // out.
    while (!pending_.empty()) {
        const Pending next = pending_.front();
        pending_.pop_front();
        deliver(next.id, next.event, next.args);
    }
    // Cleared before Settled and the rethrow, so watchers see Delivering() false and a throwing
    // handler does not leave the hub stuck queuing.
    delivering_ = false;
    for (DeliveryWatcher* w : watchers_) {
        w->Settled();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void EventHub::Deliver(ControlId id, Event event, const MouseArgs& args) const {
    // An unhandled event does nothing here, though watchers were still told.
    if (const Handler& h = handlers_[Slot(id.name, event)]) {
        h(id.index, args);
    }
}

}  // namespace jikaban
