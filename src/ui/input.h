// Qt input read as the game's input: buttons and modifiers for the pointer rules, and what a key
// means on the board and in the problem number box.
#pragma once

#include <Qt>
#include <optional>

#include "window/controls.h"
#include "window/events.h"

namespace jikaban::ui {

// The left button clicks and the right one writes notes; a press of either, or of the middle one,
// raises the control's MouseDown, and the middle one does nothing more. Every other button (the
// side buttons, 8 and 9) does nothing.
std::optional<MouseButton> ToButton(Qt::MouseButton button);
// Shift, Ctrl and Alt as the pointer rules report them (1, 2, 4).
int ToShift(Qt::KeyboardModifiers modifiers);

// What a key pressed outside the text boxes asks for.
struct KeyAction {
    enum class Kind { None, ChooseSlot, MoveCursor, Place, ToggleNote, Help, Pause, Status };
    Kind kind = Kind::None;
    // Status: the time and the misses, spoken to a screen reader.
    // The palette slot to choose or to note on the cursor's cell, the cell to move to, or the
    // cell to place in.
    int target = 0;
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};
// `cursor` is the cell holding keyboard focus, or -1 when focus is elsewhere.
KeyAction ReadKey(int key, Qt::KeyboardModifiers modifiers, int cursor);

// Whether a key acts once for each press of it, held or not: placing, choosing, noting, starting a
// game, the help, the pause (whose repeats would lift the veil and lay it again) and the time and
// misses told. The arrow keys step on while held, as players expect of them.
bool ActsOncePerPress(int key);

// The button a key in the problem number box presses, if any.
std::optional<Ctl> NumberBoxButton(int key);

// Whether a key on a focused push button presses it, besides the Space Qt's buttons take
// themselves: Return and the keypad's Enter, as on Linux desktops, where a player who tabs to a
// button expects Enter to press it.
bool ClicksFocusedButton(int key, Qt::KeyboardModifiers modifiers);

}  // namespace jikaban::ui
