// Which key presses are a player's own: a key held down acts once, however the display server
// repeats it.
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

namespace jikaban::ui {

// Follows the physical keys. X servers repeat a held key as a release and a press stamped with
// the same time, or, with XKB's detectable auto-repeat, as presses with no release between; Qt
// marks only some of those pairs as repeats, since it marks one only when the press has already
// been read when it handles the release. So a key counts as down from its first press until a
// release that the next key event does not undo with a press of the same key at the same time.
// Events an input method or the accessibility bridge sends on carry no time at all, so only a
// time the server stamped can pair them: the game asks an X server for repeats as presses alone
// (`RepeatHeldKeysAsPresses`), which need no time to be told from a key pressed again.
class HeldKeys {
public:
    // A key as the platform numbers it (its scan code, 0 where the event has none) and as Qt
    // names it; times are in milliseconds as the platform's events carry them.
    struct Key {
        std::uint32_t scanCode = 0;
        int code = 0;
        // The scan code tells the key itself, so that Shift or Ctrl pressed during a hold does not
        // make it another key. An input method that sends a key on as an event of its own makes
        // it with no scan code, so that half of a press and release, or of a hold, is matched by
        // Qt's code instead.
        bool Same(const Key& other) const {
            return scanCode != 0 && other.scanCode != 0 ? scanCode == other.scanCode
                                                        : code == other.code;
        }
    };

    // True when this press starts a hold: the player pressed the key, the server did not repeat it.
    // A press the platform marks as a repeat never starts one.
    bool Press(Key key, std::uint64_t time, bool markedRepeat);
    void Release(Key key, std::uint64_t time);
    // The keyboard went to another window: the releases of the keys held now go there.
    void Forget();

private:
    struct Lift {
        Key key;
        std::uint64_t time;
    };
    std::vector<Key> down_;         // a few at most
    std::optional<Lift> lastLift_;  // kept until the next key event
};

// Every key event of the application's windows passes here before any widget sees it, whichever
// widget has the keyboard, so each press and release is seen exactly once, and a repeat of a key
// that acts once per press (`ActsOncePerPress`) is dropped before anything can act on it: the
// board, the number box and the buttons alike, and even after the keyboard has moved.
class HeldKeyFilter : public QObject {
public:
    // Asks an X server for repeats as presses alone.
    explicit HeldKeyFilter(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldKeys keys_;
};

}  // namespace jikaban::ui
