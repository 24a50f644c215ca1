// Player aids: what the front end shows beside the game's own state (the chosen kanji's cells,
// finished kanji, the miss flash, the keyboard cursor), derived from Form1 and never written to it.
#pragma once

#include <cstdint>

#include "window/form.h"

namespace jikaban::aids {

// For one palette slot: how many answer cells want its kanji, and how many already hold it.
struct Progress {
    int needed = 0;
    int placed = 0;
    bool Done() const { return needed > 0 && placed == needed; }
    friend bool operator==(const Progress&, const Progress&) = default;
};

class Aids {
public:
    // The form must outlive the aids.
    explicit Aids(const Form1& form) : form_(form) {}

    // The cell, or the answer overlay over it, holds the kanji the selection display shows.
    bool Highlighted(int cell) const;
    bool OverlayHighlighted(int cell) const;
    Progress SlotProgress(int slot) const;

    // A left click on a cell as the player made it: begun just before the form handles it and
    // ended just after, so that a miss it caused is seen on that cell. End says whether the
    // click was a miss, which starts that cell's flash.
    struct CellClick {
        int cell = 0;
        std::int16_t missesBefore = 0;
    };
    CellClick BeginCellClick(int cell) const;
    bool EndCellClick(const CellClick& click);

    // The cell of the last miss while its flash lasts, -1 when none flashes.
    int FlashCell() const { return flashCell_; }
    void EndFlash() { flashCell_ = -1; }

    // The cell the keyboard stands on.
    int Cursor() const { return cursor_; }
    void MoveCursor(int cell) { cursor_ = cell; }

private:
    // The selection display's colour when it shows a palette kanji.
    bool Choosing() const;

    const Form1& form_;
    int flashCell_ = -1;
    int cursor_ = 0;
};

}  // namespace jikaban::aids
