// The physical keys followed through the server's repeats.
#include "held_keys.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "desktop/key_repeat.h"
#include "input.h"

namespace jikaban::ui {

namespace {

// The server stamps the two halves of a repeat separately, so they may straddle a millisecond; no
// finger lifts and presses a key again that fast.
constexpr std::uint64_t kRepeatPairMs = 1;

// The time of an event that was not stamped: one an input method (fcitx5) or the accessibility
// bridge took and sent on. Two such events are no closer in time for it.
constexpr std::uint64_t kNoTime = 0;

HeldKeys::Key PhysicalKey(const QKeyEvent& event) {
    return {event.nativeScanCode(), event.key()};
}

}  // namespace

bool HeldKeys::Press(Key key, std::uint64_t time, bool markedRepeat) {
    const std::optional<Lift> lift = std::exchange(lastLift_, std::nullopt);
    const bool undone = lift && lift->key.Same(key) && lift->time != kNoTime && time != kNoTime &&
                        time >= lift->time && time - lift->time <= kRepeatPairMs;
    const bool held =
        std::any_of(down_.begin(), down_.end(), [&](const Key& down) { return down.Same(key); });
    if (!held) {
        down_.push_back(key);
    }
    return !undone && !held && !markedRepeat;
}

void HeldKeys::Release(Key key, std::uint64_t time) {
    std::erase_if(down_, [&](const Key& down) { return down.Same(key); });
    lastLift_ = Lift{key, time};
}

void HeldKeys::Forget() {
    down_.clear();
    lastLift_.reset();
}

HeldKeyFilter::HeldKeyFilter(QObject* parent) : QObject(parent) {
    RepeatHeldKeysAsPresses();
}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // A key event reaches the window first, then the widget with the keyboard and its parents.
    if (!watched->isWindowType()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto& key = *static_cast<const QKeyEvent*>(event);
            const bool first = keys_.Press(PhysicalKey(key), key.timestamp(), key.isAutoRepeat());
            return !first && ActsOncePerPress(key.key());
        }
        case QEvent::KeyRelease: {
            const auto& key = *static_cast<const QKeyEvent*>(event);
            keys_.Release(PhysicalKey(key), key.timestamp());
            return false;
        }
        case QEvent::FocusOut:
            keys_.Forget();
            return false;
        default:
            return false;
    }
}

}  // namespace jikaban::ui
