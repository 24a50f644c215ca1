// Player aids: what the front end shows beside the game's own state (the chosen kanji and its
// cells, finished kanji, the miss flash, the keyboard cursor and its lines, notes and the notes
// in conflict, given cells, the ended board, the flash running across a finished one and the
// finished board's crown). They learn what the game did from its events, whatever input raised
// them, read the rest off the form, and never write to Form1.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "play/game.h"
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
    bool windowActive = false;      // the window is the active one: the cursor and its lines show
    int flashCell = -1;             // the cell of the last miss while its flash lasts
    std::optional<std::int64_t> flashStartMs;
    // The board is hidden and the clock held until the player comes back.
    bool paused = false;
    // How far the flash across a board just finished has run, in diagonals from the top left
    // corner; -1 when none runs.
    int waveStep = -1;
};

// What the form says at one moment, seen with the player's state: computed afresh each time it
// is asked for, never kept.
struct Derived {
    std::optional<int> chosenSlot;  // the palette slot whose colour the selection display shows
    // The tenth miss, or a laid-out board with no empty cell left: play has ended until a new
    // game. Of an ended board only the kanji stay in sight, with no play marks: no chosen
    // kanji's frames, no cursor or its lines.
    bool ended = false;
    bool finished = false;  // ended with no empty cell left
    std::array<Progress, kKanjiCount> progress{};
    std::optional<int> framedSlot;        // the chosen palette tile, framed while play goes on
    std::bitset<kCellCount> highlighted;  // the cell holds the chosen kanji
    std::bitset<kCellCount> overlayHighlighted;  // the answer over the cell does
    // The unfilled cells of a board ended by the tenth miss.
    std::bitset<kCellCount> veiled;
    // While the window is active and play goes on: the cursor, and every other cell of its row,
    // column and block, filled or not.
    bool cursorShown = false;
    std::bitset<kCellCount> tinted;
    std::array<CellPointer, kCellCount> pointer{};
    // For each cell, its notes whose kanji already stands in the cell's row, column or block.
    std::array<SlotSet, kCellCount> noteConflicts{};
    // The cells the flash across a finished board lights now.
    std::bitset<kCellCount> waveLit;
    // The cells of a finished board that the flash has passed: every cell once it has run, for
    // as long as the board stands.
    std::bitset<kCellCount> crowned;
};

Progress SlotProgress(const Form1& form, int slot);
Derived Derive(const Form1& form, const PlayerState& player);

class Aids final : public play::GameListener {
public:
    // A miss flashes this long, and a new flash waits this long after the last one began, so no
    // more than three begin in any second.
    static constexpr int kFlashMs = 500;
    static constexpr int kFlashGapMs = 334;
    // The flash across a finished board lights two diagonals at a time and moves on one
    // diagonal a step, leaving each cell it passes crowned: the seventeen diagonals and the last
    // one's fading take over a second, long enough to be seen as the board's end.
    static constexpr int kWaveStepMs = 70;
    static constexpr int kWaveSteps = 18;

    // Milliseconds on a monotonic clock, to pace the flashes.
    using Clock = std::function<std::int64_t()>;

    // Listens to the game from now on; the game must outlive the aids.
    Aids(play::Game& game, Clock now);
    ~Aids();
    Aids(const Aids&) = delete;
    Aids& operator=(const Aids&) = delete;

    const PlayerState& Player() const { return player_; }
    Derived Derive() const { return aids::Derive(form_, player_); }

    // The player's own acts.
    void MoveCursor(int cell) { player_.cursor = cell; }
    void SetWindowActive(bool active) { player_.windowActive = active; }
    void EndFlash() { player_.flashCell = -1; }
    // Moves the flash across a finished board on by one step; says whether it still runs.
    bool AdvanceWave();
    // A note is toggled only on an empty cell of a board in play; says whether anything changed.
    bool ToggleNote(int cell, int slot);
    // The pause holds a running clock only; says whether this paused the game.
    bool Pause();
    void Resume() { player_.paused = false; }

    void GameChanged(const play::GameEvent& event) override;

private:
    std::bitset<kCellCount> EmptyCells() const;
    void RubOutNotesFor(int placedCell, int slot);
    void FlashMiss(int cell);

    play::Game& game_;
    const Form1& form_;
    Clock now_;
    PlayerState player_;
};

}  // namespace jikaban::aids
