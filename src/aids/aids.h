// Player aids: what the front end shows beside the game's own state (the chosen kanji and its
// cells, finished kanji, the miss flash, the keyboard cursor and its lines, notes, given cells,
// the ended board). They learn what the game did by watching the form change around each
// delivered event, whatever raised it, and never write to Form1.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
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

// What a left click on a cell would do, for the pointer to show before the click: place the
// chosen kanji, right or wrong alike, so that the pointer never gives the answer away; count a
// miss; or nothing at all (the answer laid over the cell, a board ended by the tenth miss, the
// pause, whose veil a click only lifts).
enum class CellPointer : std::uint8_t { Inert, Place, Miss };

// What the player owns: kept from event to event, changed by the player's own acts and by what
// the game's changes mean for them (a right placement rubs notes out, a new board lays out its
// givens). Nothing here can be read back from the form.
struct PlayerState {
    std::array<SlotSet, kCellCount> notes{};
    std::bitset<kCellCount> given;  // the cells the last laid-out board filled
    int cursor = 0;                 // the cell the keyboard stands on
    bool boardFocus = false;        // the board holds the keyboard focus
    int flashCell = -1;             // the cell of the last miss while its flash lasts
    std::optional<std::int64_t> flashStartMs;
    int boardsLaidOut = 0;
    // The board is hidden and the clock held until the player comes back.
    bool paused = false;
};

// What the form says at one moment, seen with the player's state: computed afresh each time it
// is asked for, never kept.
struct Derived {
    std::optional<int> chosenSlot;  // the palette slot whose colour the selection display shows
    // The tenth miss, or a laid-out board with no empty cell left: play has ended until a new
    // game. The unfilled cells of an ended board are veiled.
    bool ended = false;
    std::array<Progress, 9> progress{};
    std::bitset<kCellCount> highlighted;         // the cell holds the chosen kanji
    std::bitset<kCellCount> overlayHighlighted;  // the answer over the cell does
    std::bitset<kCellCount> veiled;
    // While the board holds the keyboard, the empty cells in the cursor's row, column and block,
    // unless play has ended.
    std::bitset<kCellCount> tinted;
    std::array<CellPointer, kCellCount> pointer{};
};

std::optional<int> ChosenSlot(const Form1& form);
bool Ended(const Form1& form);
Progress SlotProgress(const Form1& form, int slot);
Derived Derive(const Form1& form, const PlayerState& player);

class Aids final : public FormWatcher {
public:
    // A miss flashes this long, and a new flash waits this long after the last one began, so no
    // more than three begin in any second.
    static constexpr int kFlashMs = 500;
    static constexpr int kFlashGapMs = 334;

    // Milliseconds on a monotonic clock, to pace the flashes.
    using Clock = std::function<std::int64_t()>;

    // Watches the form from now on; the form must outlive the aids.
    Aids(Form1& form, Clock now);
    ~Aids();
    Aids(const Aids&) = delete;
    Aids& operator=(const Aids&) = delete;

    const PlayerState& Player() const { return player_; }
    Derived Derive() const { return aids::Derive(form_, player_); }

    // The player's own acts.
    void MoveCursor(int cell) { player_.cursor = cell; }
    void SetBoardFocus(bool focused) { player_.boardFocus = focused; }
    void EndFlash() { player_.flashCell = -1; }
    // A note is toggled only on an empty cell of a board in play; says whether anything changed.
    bool ToggleNote(int cell, int slot);
    // The pause holds a running clock only; says whether this paused the game.
    bool Pause();
    void Resume() { player_.paused = false; }

    // The hook: the form before and after each delivered event.
    void Delivering(ControlId id, Event event) override;
    void Written(ControlId id, Prop prop) override;
    void Delivered(ControlId id, Event event) override;
    void Settled() override {}

private:
    std::bitset<kCellCount> EmptyCells() const;
    void RubOutNotesFor(int placedCell);

    Form1& form_;  // only read; watched through it
    Clock now_;
    PlayerState player_;
    // The form as it was when the event being delivered began.
    std::bitset<kCellCount> emptyBefore_;
    std::int16_t missesBefore_ = 0;
    std::bitset<kCellCount> cellsWritten_;
};

}  // namespace jikaban::aids
