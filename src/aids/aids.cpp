// Player aids derived from the controls: highlight, progress, the miss flash and the cursor.
#include "aids.h"

#include <algorithm>

namespace jikaban::aids {

bool Aids::Choosing() const {
    const Colour chosen = form_.Picture2[9].BackColor();
    return std::find(layout::kPaletteColours.begin(), layout::kPaletteColours.end(), chosen) !=
           layout::kPaletteColours.end();
}

bool Aids::Highlighted(int cell) const {
    return Choosing() && form_.Picture1[cell].BackColor() == form_.Picture2[9].BackColor();
}

bool Aids::OverlayHighlighted(int cell) const {
    return Choosing() && form_.Picture3[cell].BackColor() == form_.Picture2[9].BackColor();
}

Progress Aids::SlotProgress(int slot) const {
    // The answer layer says where a kanji belongs; the cells say where it already stands.
    const Colour c = form_.Picture2[slot].BackColor();
    Progress p;
    for (int i = 0; i < 81; ++i) {
        if (form_.Picture3[i].BackColor() == c) {
            ++p.needed;
            p.placed += form_.Picture1[i].BackColor() == c ? 1 : 0;
        }
    }
    return p;
}

Aids::CellClick Aids::BeginCellClick(int cell) const {
    return {cell, form_.MissCount};
}

bool Aids::EndCellClick(const CellClick& click) {
    if (form_.MissCount <= click.missesBefore) {
        return false;
    }
    flashCell_ = click.cell;
    return true;
}

}  // namespace jikaban::aids
