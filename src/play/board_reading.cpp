// Reading the board from the colours the handlers write.
#include "board_reading.h"

#include "play/rules.h"

namespace jikaban::play {
namespace {

// The palette slot showing this colour; the slots' colours are all different.
std::optional<int> SlotOf(const Form1& form, Colour colour) {
    for (int k = 0; k < kKanjiCount; ++k) {
        if (form.Picture2[k].BackColor() == colour) {
            return k;
        }
    }
    return std::nullopt;
}

}  // namespace

// A cell still at a system colour means no new game has coloured it yet, because Command1_Click
// gives every cell either a palette tile's colour or the empty grey.
bool LaidOut(const Form1& form) {
    for (const PictureBox& cell : form.Picture1) {
        if (IsSystemColour(cell.BackColor())) {
            return false;
        }
    }
    return true;
}

bool IsEmpty(const Form1& form, int cell) {
    return form.Picture1[cell].BackColor() == EmptyCellColour;
}

std::optional<int> KanjiAt(const Form1& form, int cell) {
    const Colour c = form.Picture1[cell].BackColor();
    // These two are tested before the palette search, since the empty grey and a system colour
    // stand for no kanji.
    if (c == EmptyCellColour || IsSystemColour(c)) {
        return std::nullopt;
    }
    return SlotOf(form, c);
}

std::optional<int> AnswerAt(const Form1& form, int cell) {
    const Colour c = form.Picture3[cell].BackColor();
    // Command1_Click gives each overlay the colour of its answer's palette tile, so an overlay
    // still at a system colour means no board has been laid out.
    return IsSystemColour(c) ? std::nullopt : SlotOf(form, c);
}

std::optional<int> ChosenSlot(const Form1& form) {
    return SlotOf(form, form.Picture2[kSelectionDisplay].BackColor());
}

bool Finished(const Form1& form) {
    for (const PictureBox& cell : form.Picture1) {
        // A single pass makes both tests, so a board never laid out has no grey cells and still
        // does not count as finished.
        if (cell.BackColor() == EmptyCellColour || IsSystemColour(cell.BackColor())) {
            return false;
        }
    }
    return true;
}

bool MissLimitReached(const Form1& form) {
    // The test is >= rather than ==, but the count stops at kMissLimit because Picture1_Click
    // counts a miss only while MissCount is below it.
    return form.MissCount >= kMissLimit;
}

bool Ended(const Form1& form) {
    return MissLimitReached(form) || Finished(form);
}

}  // namespace jikaban::play
