// The built-in problems and the book that numbers them: for every cell (index = row * 9 + column)
// the palette number 1 to 9 of the answer, and the given palette number or 0 where the player must
// fill the cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "board.h"

namespace jikaban::puzzle {

using Grid = std::array<std::uint8_t, kCellCount>;

struct Problem {
    Grid solution;
    Grid givens;
};

inline constexpr Problem kProblem1{
    {4, 1, 6, 3, 7, 5, 2, 8, 9,  //
     5, 9, 3, 8, 1, 2, 7, 6, 4,  //
     2, 7, 8, 9, 6, 4, 3, 5, 1,  //
     6, 4, 7, 1, 2, 3, 8, 9, 5,  //
     9, 8, 2, 4, 5, 6, 1, 3, 7,  //
     3, 5, 1, 7, 8, 9, 4, 2, 6,  //
     8, 3, 4, 5, 9, 7, 6, 1, 2,  //
     7, 2, 9, 6, 3, 1, 5, 4, 8,  //
     1, 6, 5, 2, 4, 8, 9, 7, 3},
    {4, 1, 0, 0, 0, 0, 0, 0, 0,  //
     0, 0, 0, 0, 0, 2, 7, 6, 0,  //
     0, 0, 0, 0, 6, 4, 0, 0, 1,  //
     6, 4, 7, 1, 2, 3, 0, 9, 0,  //
     9, 0, 0, 4, 5, 6, 0, 3, 0,  //
     0, 5, 1, 7, 8, 9, 0, 2, 0,  //
     8, 0, 0, 5, 0, 0, 0, 0, 0,  //
     0, 2, 9, 0, 0, 1, 0, 0, 8,  //
     0, 0, 0, 0, 0, 0, 9, 0, 0},
};

inline constexpr Problem kProblem2{
    {1, 9, 2, 8, 6, 4, 7, 5, 3,  //
     4, 7, 8, 2, 3, 5, 6, 1, 9,  //
     5, 6, 3, 9, 7, 1, 8, 4, 2,  //
     9, 4, 7, 1, 2, 3, 5, 6, 8,  //
     8, 2, 1, 4, 5, 6, 3, 9, 7,  //
     6, 3, 5, 7, 8, 9, 4, 2, 1,  //
     2, 5, 4, 3, 1, 7, 9, 8, 6,  //
     7, 8, 6, 5, 9, 2, 1, 3, 4,  //
     3, 1, 9, 6, 4, 8, 2, 7, 5},
    {0, 9, 0, 0, 0, 4, 7, 0, 3,  //
     4, 0, 8, 2, 0, 5, 0, 1, 0,  //
     0, 0, 0, 9, 0, 0, 0, 0, 2,  //
     0, 0, 7, 1, 2, 3, 0, 0, 0,  //
     8, 0, 0, 4, 5, 6, 0, 0, 0,  //
     0, 3, 5, 7, 8, 9, 0, 0, 0,  //
     2, 0, 0, 0, 1, 0, 9, 8, 0,  //
     0, 0, 0, 0, 0, 0, 0, 0, 4,  //
     3, 1, 0, 0, 4, 0, 0, 0, 0},
};

// A problem of the book with the glyph set its kanji are drawn from: 0 or 1, an index into
// kGlyphSets and into the window's two glyph stores.
struct Book {
    const Problem* problem;
    int glyphSet;
};

// The book in number order: problem n is entry n - 1. A new problem is its two grids above and
// an entry here; the game, its texts and its tests take the rest from this table.
inline constexpr std::array<Book, 2> kBook{{{&kProblem1, 0}, {&kProblem2, 1}}};
inline constexpr int kProblemCount = static_cast<int>(kBook.size());

// Problem n (1 to kProblemCount) with its glyph set; nothing for other numbers.
constexpr std::optional<Book> FindProblem(double number) {
    for (int n = 1; n <= kProblemCount; ++n) {
        if (number == n) {
            return kBook[static_cast<std::size_t>(n - 1)];
        }
    }
    return std::nullopt;
}

}  // namespace jikaban::puzzle
