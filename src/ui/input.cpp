// Translation of Qt's mouse buttons, modifiers and keys into the game's terms.
#include "input.h"

#include "puzzle/board.h"

namespace jikaban::ui {

std::optional<MouseButton> ToButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// Packs the modifiers into a bit mask of Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3; the
// logo key adds nothing.
int ToShift(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

// The checks run in order: digits, F1 and the pause keys act even with no cursor, while everything
// after needs one. Shift alone still counts as plain.
KeyAction ReadKey(int key, Qt::KeyboardModifiers modifiers, int cursor) {
    using Kind = KeyAction::Kind;
    // Keys 1 to 9 choose a palette slot exactly as a click on it does.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = key >= Qt::Key_1 && key <= Qt::Key_9;
    if (plain && digit) {
        // The slot counts from zero: Key_1 gives 0 and Key_5 gives 4.
        return {Kind::ChooseSlot, key - Qt::Key_1};
    }
    if (key == Qt::Key_F1) {
        return {Kind::Help, 0};
    }
    // P pauses only without Ctrl, Alt or the logo key, but the Pause key pauses with any
    // modifiers.
    if (key == Qt::Key_Pause || (plain && key == Qt::Key_P)) {
        return {Kind::Pause, 0};
    }
    // A negative cursor, such as the -1 the help window passes, stops here with an empty action,
    // so arrows, notes and placing do nothing there.
    if (cursor < 0) {
        return {};
    }
    // Ctrl with a digit notes that slot's kanji on the cursor's cell.
    if (digit && modifiers.testFlag(Qt::ControlModifier) &&
        !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        // Ctrl made `plain` false above, so a Ctrl+digit was not taken as a choice. Shift may be
        // held with it.
        return {Kind::ToggleNote, key - Qt::Key_1};
    }

    switch (key) {
        case Qt::Key_Left:
            return {Kind::MoveCursor, Neighbour(cursor, Direction::Left)};
        case Qt::Key_Right:
            return {Kind::MoveCursor, Neighbour(cursor, Direction::Right)};
        case Qt::Key_Up:
            return {Kind::MoveCursor, Neighbour(cursor, Direction::Up)};
        case Qt::Key_Down:
            return {Kind::MoveCursor, Neighbour(cursor, Direction::Down)};
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {Kind::Place, cursor};
        case Qt::Key_T:
            // T with Ctrl, Alt or the logo key does nothing.
            return plain ? KeyAction{Kind::Status, 0} : KeyAction{};
        default:
            return {};
    }
}

// Arrows are left out, so a held arrow keeps moving the cursor on each repeat, while these keys
// act once per hold.
bool ActsOncePerPress(int key) {
    switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F1:
        case Qt::Key_P:
        case Qt::Key_Pause:
        case Qt::Key_T:
            return true;
        default:
            return key >= Qt::Key_0 && key <= Qt::Key_9;
    }
}

// Maps a key pressed in the number box to the control it clicks: Up and Down step the number, and
// Enter starts the problem.
std::optional<Ctl> NumberBoxButton(int key) {
    switch (key) {
        case Qt::Key_Up:
            return Ctl::Command3;
        case Qt::Key_Down:
            return Ctl::Command4;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Ctl::Command1;
        default:
            return std::nullopt;
    }
}

bool ClicksFocusedButton(int key, Qt::KeyboardModifiers modifiers) {
    // With Ctrl, Alt or the logo key held the press is some shortcut's, not the button's.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Space is not counted here: only Return and Enter click the focused button.
    return plain && (key == Qt::Key_Return || key == Qt::Key_Enter);
}

}  // namespace jikaban::ui
