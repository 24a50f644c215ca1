// What the screen reader and the tooltips say about cells and palette tiles.
#pragma once

#include <QString>
#include <QStringList>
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

// A board cell: its row, its column, its kanji, and the kanji noted on it
// (「3行4列 空き メモ 梅 桜」).
QString CellName(int index, PictureRef picture, const QStringList& notes = {});

// Tooltip of a palette slot: its kanji, readings, and how many are still to be placed.
QString PaletteToolTip(const Form1& form, const aids::Aids& aids, int slot);

}  // namespace jikaban::ui
