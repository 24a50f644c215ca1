// Prints the puzzle book as JSON, straight from the game's tables, for the tests written in
// Python: each problem in number order with its answer, its givens and its palette's kanji.
#include <cstddef>
#include <cstdio>
#include <string>

#include "puzzle/glyph_sets.h"
#include "puzzle/problems.h"

namespace {

namespace puzzle = jikaban::puzzle;

std::string Numbers(const puzzle::Grid& grid) {
    std::string out = "[";
    for (const auto value : grid) {
        out += out.size() > 1 ? ", " : "";
        out += std::to_string(value);
    }
    return out + "]";
}

std::string Kanji(const puzzle::GlyphSet& set) {
    std::string out = "[";
    for (const puzzle::GlyphInfo& glyph : set) {
        out += out.size() > 1 ? ", \"" : "\"";
        out += glyph.kanji;
        out += '"';
    }
    return out + "]";
}

}  // namespace

int main() {
    std::string out = "{\n  \"problems\": [";
    for (const puzzle::Book& book : puzzle::kBook) {
        out += &book == puzzle::kBook.data() ? "\n" : ",\n";
        out += "    {\"solution\": " + Numbers(book.problem->solution) + ",\n";
        out += "     \"givens\": " + Numbers(book.problem->givens) + ",\n";
        out += "     \"kanji\": " +
               Kanji(puzzle::kGlyphSets[static_cast<std::size_t>(book.glyphSet)]) + "}";
    }
    out += "\n  ]\n}\n";
    std::fputs(out.c_str(), stdout);
}
