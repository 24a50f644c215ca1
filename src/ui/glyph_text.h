// The kanji behind a picture, and the game's UTF-8 texts as Qt strings.
#pragma once

#include <QString>
#include <string_view>

#include "puzzle/glyph_sets.h"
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

}  // namespace jikaban::ui
