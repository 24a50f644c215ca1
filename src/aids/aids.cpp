// Player aids derived from the controls, and the player's own state kept up with the game's
// changes.
#include "aids.h"

#include <utility>

#include "play/board_reading.h"

namespace jikaban::aids {
namespace {

using play::IsEmpty;

CellPointer PointerOver(const Form1& form, const PlayerState& player, bool chosen, int cell) {
    // The click handler ignores a board ended by the tenth miss; the answer's overlay has none.
    if (player.paused || form.Picture3[cell].Visible() || play::MissLimitReached(form)) {
        return CellPointer::Inert;
    }
    return chosen && IsEmpty(form, cell) ? CellPointer::Place : CellPointer::Miss;
}

}  // namespace

namespace {

// What every cell holds and wants, read once for a whole derivation.
struct BoardKanji {
    std::array<std::optional<int>, kCellCount> held;
    std::array<std::optional<int>, kCellCount> answer;
};

BoardKanji ReadKanji(const Form1& form) {
    BoardKanji b;
    for (int i = 0; i < kCellCount; ++i) {
        b.held[i] = play::KanjiAt(form, i);
        b.answer[i] = play::AnswerAt(form, i);
    }
    return b;
}

// The answer layer says where a kanji belongs; the cells say where it already stands.
Progress ProgressOf(const BoardKanji& b, int slot) {
    Progress p;
    for (int i = 0; i < kCellCount; ++i) {
        if (b.answer[i] == slot) {
            ++p.needed;
            p.placed += b.held[i] == slot ? 1 : 0;
        }
    }
    return p;
}

// The notes of a cell whose kanji already stands in one of its row, column or block.
SlotSet NoteConflicts(const BoardKanji& b, int cell, SlotSet notes) {
    SlotSet conflicts = 0;
    for (int i = 0; i < kCellCount; ++i) {
        if (i != cell && b.held[i] && ArePeers(i, cell)) {
            conflicts = static_cast<SlotSet>(conflicts | (notes & (1u << *b.held[i])));
        }
    }
    return conflicts;
}

}  // namespace

Progress SlotProgress(const Form1& form, int slot) {
    return ProgressOf(ReadKanji(form), slot);
}

Derived Derive(const Form1& form, const PlayerState& player) {
    Derived d;
    const BoardKanji board = ReadKanji(form);
    d.chosenSlot = play::ChosenSlot(form);
    d.finished = play::Finished(form);
    d.ended = play::Ended(form);
    for (int k = 0; k < kKanjiCount; ++k) {
        d.progress[k] = ProgressOf(board, k);
    }
    const bool inPlay = !d.ended;
    d.framedSlot = inPlay ? d.chosenSlot : std::nullopt;
    d.cursorShown = inPlay && player.windowActive;
    for (int i = 0; i < kCellCount; ++i) {
        const bool empty = IsEmpty(form, i);
        d.highlighted[i] = inPlay && d.chosenSlot && board.held[i] == d.chosenSlot;
        d.overlayHighlighted[i] = d.chosenSlot && board.answer[i] == d.chosenSlot;
        d.veiled[i] = empty && d.ended;
        d.tinted[i] = d.cursorShown && i != player.cursor && ArePeers(i, player.cursor);
        if (player.notes[i] != 0) {
            d.noteConflicts[i] = NoteConflicts(board, i, player.notes[i]);
        }
        // Two neighbouring diagonals lit at a time, running from the top left corner.
        const int diagonal = RowOf(i) + ColumnOf(i);
        d.waveLit[i] = player.waveStep >= 0 &&
                       (diagonal == player.waveStep || diagonal + 1 == player.waveStep);
        d.crowned[i] = d.finished && (player.waveStep < 0 || diagonal + 1 < player.waveStep);
        d.pointer[i] = PointerOver(form, player, d.chosenSlot.has_value(), i);
    }
    return d;
}

Aids::Aids(play::Game& game, Clock now) : game_(game), form_(game.Form()), now_(std::move(now)) {
    game_.AddListener(this);
}

Aids::~Aids() {
    game_.RemoveListener(this);
}

bool Aids::ToggleNote(int cell, int slot) {
    if (slot < 0 || slot >= kKanjiCount || !IsEmpty(form_, cell) || play::Ended(form_)) {
        return false;
    }
    player_.notes[cell] = static_cast<SlotSet>(player_.notes[cell] ^ (1u << slot));
    return true;
}

bool Aids::Pause() {
    if (player_.paused || !form_.Timer1.Running()) {
        return false;
    }
    player_.paused = true;
    return true;
}

std::bitset<kCellCount> Aids::EmptyCells() const {
    std::bitset<kCellCount> empty;
    for (int i = 0; i < kCellCount; ++i) {
        empty[i] = IsEmpty(form_, i);
    }
    return empty;
}

bool Aids::AdvanceWave() {
    if (player_.waveStep < 0) {
        return false;
    }
    if (++player_.waveStep >= kWaveSteps) {
        player_.waveStep = -1;
        return false;
    }
    return true;
}

void Aids::GameChanged(const play::GameEvent& event) {
    switch (event.kind) {
        case play::GameEventKind::BoardLaidOut:
            // The cells the board filled are its givens, and no note survives it.
            player_.given = ~EmptyCells();
            player_.notes.fill(0);
            player_.waveStep = -1;
            return;
        case play::GameEventKind::Placed:
            RubOutNotesFor(event.cell, event.slot);
            return;
        case play::GameEventKind::Missed:
            FlashMiss(event.cell);
            return;
        case play::GameEventKind::MissLimitReached:
            return;
        case play::GameEventKind::Completed:
            // The last kanji placed sends a flash across the board.
            player_.waveStep = 0;
            return;
    }
}

void Aids::FlashMiss(int cell) {
    const std::int64_t nowMs = now_();
    if (player_.flashStartMs && nowMs - *player_.flashStartMs < kFlashGapMs) {
        return;  // too soon after the last flash: the miss count still shows it
    }
    player_.flashStartMs = nowMs;
    player_.flashCell = cell;
}

void Aids::RubOutNotesFor(int placedCell, int slot) {
    // The cell's own notes go, and its kanji's notes from its row, column and block.
    player_.notes[placedCell] = 0;
    if (slot < 0) {
        return;
    }
    for (int i = 0; i < kCellCount; ++i) {
        if (ArePeers(i, placedCell)) {
            player_.notes[i] = static_cast<SlotSet>(player_.notes[i] & ~(1u << slot));
        }
    }
}

}  // namespace jikaban::aids
