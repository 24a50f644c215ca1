// The board's geometry, shared by the puzzle book, the window's cell arrays, the rules and the
// aids.
#pragma once

#include <cstdint>

namespace jikaban {

// Nine rows of nine cells in nine 3 × 3 blocks, and nine kanji to place, one of each in every
// row, column and block. A cell's index is row * 9 + column, row 0 at the top.
inline constexpr int kSide = 9;
inline constexpr int kBlockSide = 3;
inline constexpr int kCellCount = kSide * kSide;
inline constexpr int kKanjiCount = kSide;

constexpr int RowOf(int cell) {
    return cell / kSide;
}
constexpr int ColumnOf(int cell) {
    return cell % kSide;
}
constexpr int CellAt(int row, int column) {
    return row * kSide + column;
}

// Whether two cells share a row, a column or a block (a cell is its own peer).
constexpr bool ArePeers(int a, int b) {
    return RowOf(a) == RowOf(b) || ColumnOf(a) == ColumnOf(b) ||
           (RowOf(a) / kBlockSide == RowOf(b) / kBlockSide &&
            ColumnOf(a) / kBlockSide == ColumnOf(b) / kBlockSide);
}

enum class Direction : std::uint8_t { Left, Right, Up, Down };

// The cell one step away, wrapping around the board's edges.
constexpr int Neighbour(int cell, Direction d) {
    const int row = RowOf(cell), column = ColumnOf(cell);
    switch (d) {
        case Direction::Left:
            return CellAt(row, (column + kSide - 1) % kSide);
        case Direction::Right:
            return CellAt(row, (column + 1) % kSide);
        case Direction::Up:
            return CellAt((row + kSide - 1) % kSide, column);
        case Direction::Down:
            return CellAt((row + 1) % kSide, column);
    }
    return cell;
}

}  // namespace jikaban
