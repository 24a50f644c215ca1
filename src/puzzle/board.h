// The size of the board, shared by the puzzle book, the window's cell arrays and the rules.
#pragma once

namespace jikaban {

// Nine rows of nine cells; a cell's index is row * 9 + column.
inline constexpr int kCellCount = 81;

}  // namespace jikaban
