// What the screen reader and the tooltips say about cells and palette tiles.
#pragma once

#include <QString>
#include <string_view>

#include "aids/aids.h"
#include "puzzle/glyph_sets.h"
#include "window/form.h"
#include "window/picture.h"

namespace jikaban::ui {

inline QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The kanji a picture shows, or nullptr for anything but a glyph.
inline const puzzle::GlyphInfo* GlyphOf(PictureRef ref) {
    if (!ref.IsGlyph()) {
        return nullptr;
    }
    return &puzzle::kGlyphSets[ref.GlyphSet()][ref.GlyphSlot()];
}

// A board cell: its row, its column and its kanji (「3行4列 空き」).
QString CellName(int index, PictureRef picture);

// Tooltip of a palette slot: its kanji, readings, and how many are still to be placed.
QString PaletteToolTip(const Form1& form, const aids::Aids& aids, int slot);

}  // namespace jikaban::ui
