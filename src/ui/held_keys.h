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
    // Keys as the platform numbers them, and times in milliseconds as its events carry them.
    using Key = std::uint64_t;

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
