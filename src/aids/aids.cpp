// Player aids derived from the controls and from what the player did.
#include "aids.h"

#include "play/text_rules.h"
#include "puzzle/problems.h"

namespace jikaban::aids {

int Neighbour(int cell, Direction d) {
    const int row = cell / 9, column = cell % 9;
    switch (d) {
        case Direction::Left:
            return row * 9 + (column + 8) % 9;
        case Direction::Right:
            return row * 9 + (column + 1) % 9;
        case Direction::Up:
            return (row + 8) % 9 * 9 + column;
        case Direction::Down:
            return (row + 1) % 9 * 9 + column;
    }
    return cell;
}

bool ArePeers(int a, int b) {
    const int ra = a / 9, ca = a % 9, rb = b / 9, cb = b % 9;
    return ra == rb || ca == cb || (ra / 3 == rb / 3 && ca / 3 == cb / 3);
}

std::optional<int> Aids::ChosenSlot() const {
    const Colour chosen = form_.Picture2[9].BackColor();
    for (int k = 0; k < 9; ++k) {
        if (form_.Picture2[k].BackColor() == chosen) {
            return k;
        }
    }
    return std::nullopt;
}

bool Aids::Highlighted(int cell) const {
    return ChosenSlot() && form_.Picture1[cell].BackColor() == form_.Picture2[9].BackColor();
}

bool Aids::OverlayHighlighted(int cell) const {
    return ChosenSlot() && form_.Picture3[cell].BackColor() == form_.Picture2[9].BackColor();
}

Progress Aids::SlotProgress(int slot) const {
    // The answer layer says where a kanji belongs; the cells say where it already stands.
    const Colour c = form_.Picture2[slot].BackColor();
    Progress p;
    for (int i = 0; i < kCellCount; ++i) {
        if (form_.Picture3[i].BackColor() == c) {
            ++p.needed;
            p.placed += form_.Picture1[i].BackColor() == c ? 1 : 0;
        }
    }
    return p;
}

bool Aids::IsEmpty(int cell) const {
    return form_.Picture1[cell].BackColor() == EmptyCellColour;
}

bool Aids::NewGame() {
    // The new-game handler lays out a board exactly when the number names a problem.
    const std::optional<double> number = play::ReadProblemNumber(form_.Text1.Text());
    if (!number || !puzzle::FindProblem(*number)) {
        return false;
    }
    for (int i = 0; i < kCellCount; ++i) {
        given_[i] = !IsEmpty(i);
    }
    notes_.fill(0);
    return true;
}

bool Aids::Ended() const {
    if (form_.MissCount >= 10) {
        return true;
    }
    for (const PictureBox& cell : form_.Picture1) {
        // A cell still at the system colour: no board has been laid out yet.
        if (cell.BackColor() == EmptyCellColour || IsSystemColour(cell.BackColor())) {
            return false;
        }
    }
    return true;
}

bool Aids::Veiled(int cell) const {
    return IsEmpty(cell) && Ended();
}

Aids::CellClick Aids::BeginCellClick(int cell) const {
    return {cell, form_.MissCount, IsEmpty(cell)};
}

bool Aids::EndCellClick(const CellClick& click, std::int64_t nowMs) {
    if (click.wasEmpty && !IsEmpty(click.cell)) {
        notes_[click.cell] = 0;
        const Colour placed = form_.Picture1[click.cell].BackColor();
        for (int k = 0; k < 9; ++k) {
            if (form_.Picture2[k].BackColor() != placed) {
                continue;
            }
            for (int i = 0; i < kCellCount; ++i) {
                if (ArePeers(i, click.cell)) {
                    notes_[i] = static_cast<SlotSet>(notes_[i] & ~(1u << k));
                }
            }
        }
    }
    if (form_.MissCount <= click.missesBefore) {
        return false;
    }
    if (flashStartMs_ && nowMs - *flashStartMs_ < kFlashGapMs) {
        return false;  // too soon after the last flash: the miss count still shows it
    }
    flashStartMs_ = nowMs;
    flashCell_ = click.cell;
    return true;
}

bool Aids::Tinted(int cell) const {
    return boardFocus_ && IsEmpty(cell) && ArePeers(cell, cursor_) && !Ended();
}

bool Aids::ToggleNote(int cell, int slot) {
    if (slot < 0 || slot >= 9 || !IsEmpty(cell) || Ended()) {
        return false;
    }
    notes_[cell] = static_cast<SlotSet>(notes_[cell] ^ (1u << slot));
    return true;
}

}  // namespace jikaban::aids
