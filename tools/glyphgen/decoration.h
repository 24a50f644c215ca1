// The decorative picture beside the board: an ink plum branch in blossom with a 花 seal.
#pragma once

#include <vector>

#include "bmp.h"
#include "font.h"

namespace glyphgen {

inline constexpr int kDecorationWidth = 135;
inline constexpr int kDecorationHeight = 192;

// The picture at factor times the designed size (1, 2 or 4), kDecorationWidth * factor by
// kDecorationHeight * factor pixels, top row first; seal_font supplies the 花 cut into the seal.
std::vector<Rgb> PaintDecoration(const Font& seal_font, int factor);

}  // namespace glyphgen
