// Player aids: what the front end shows beside the game's own state (the chosen kanji and its
// cells, finished kanji, the miss flash, the keyboard cursor and its lines, notes, given cells,
// the ended board), derived from Form1 and from what the player did, never written to Form1.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "puzzle/board.h"
#include "window/form.h"

namespace jikaban::aids {

// For one palette slot: how many answer cells want its kanji, and how many already hold it.
struct Progress {
    int needed = 0;
    int placed = 0;
    bool Done() const { return needed > 0 && placed == needed; }
    friend bool operator==(const Progress&, const Progress&) = default;
};

// A set of palette slots, bit k for slot k.
using SlotSet = std::uint16_t;

enum class Direction : std::uint8_t { Left, Right, Up, Down };

// The cell one step away, wrapping around the board's edges.
int Neighbour(int cell, Direction d);
// Whether two cells share a row, a column or a block (a cell is its own peer).
bool ArePeers(int a, int b);

class Aids {
public:
    // A miss flashes this long, and a new flash waits this long after the last one began, so no
    // more than three begin in any second.
    static constexpr int kFlashMs = 500;
    static constexpr int kFlashGapMs = 334;

    // The form must outlive the aids.
    explicit Aids(const Form1& form) : form_(form) {}

    // The palette slot whose colour the selection display shows, if any.
    std::optional<int> ChosenSlot() const;
    // The cell, or the answer overlay over it, holds the chosen kanji.
    bool Highlighted(int cell) const;
    bool OverlayHighlighted(int cell) const;
    Progress SlotProgress(int slot) const;

    // 問題セット was pressed and handled. Says whether it laid out a board; if so, the cells
    // filled now are the givens, and every note is gone.
    bool NewGame();
    bool Given(int cell) const { return given_[cell]; }
    // The tenth miss, or a laid-out board with no empty cell left: play has ended until a new
    // game. The unfilled cells of an ended board are veiled.
    bool Ended() const;
    bool Veiled(int cell) const;

    // A left click on a cell as the player made it: begun just before the form handles it and
    // ended just after. End says whether it started a miss flash on that cell; a right
    // placement takes the cell's notes away, and its kanji's notes from the cell's peers.
    struct CellClick {
        int cell = 0;
        std::int16_t missesBefore = 0;
        bool wasEmpty = false;
    };
    CellClick BeginCellClick(int cell) const;
    bool EndCellClick(const CellClick& click, std::int64_t nowMs);

    // The cell of the last miss while its flash lasts, -1 when none flashes.
    int FlashCell() const { return flashCell_; }
    void EndFlash() { flashCell_ = -1; }

    // The cell the keyboard stands on, and whether the board holds the keyboard focus; while it
    // does, the empty cells in the cursor's row, column and block are tinted, unless play has
    // ended.
    int Cursor() const { return cursor_; }
    void MoveCursor(int cell) { cursor_ = cell; }
    void SetBoardFocus(bool focused) { boardFocus_ = focused; }
    bool Tinted(int cell) const;

    // Notes: the slots noted on a cell. A note is toggled only on an empty cell of a board in
    // play; says whether anything changed.
    SlotSet Notes(int cell) const { return notes_[cell]; }
    bool ToggleNote(int cell, int slot);

private:
    bool IsEmpty(int cell) const;

    const Form1& form_;
    int flashCell_ = -1;
    std::optional<std::int64_t> flashStartMs_;
    int cursor_ = 0;
    bool boardFocus_ = false;
    std::bitset<kCellCount> given_;
    std::array<SlotSet, kCellCount> notes_{};
};

}  // namespace jikaban::aids
