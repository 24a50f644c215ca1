// The decorative picture beside the board: an ink plum branch in blossom with a 花 seal.
#pragma once

#include <vector>

#include "bmp.h"
#include "font.h"

namespace glyphgen {

inline constexpr int kDecorationWidth = 135;
inline constexpr int kDecorationHeight = 192;

// Top row first; seal_font supplies the 花 cut into the seal.
std::vector<Rgb> PaintDecoration(const Font& seal_font);

}  // namespace glyphgen
