// The puzzle book: answers obey the rule, givens agree with them and admit one completion.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game_fixture.h"
#include "puzzle/glyph_sets.h"
#include "puzzle/problems.h"
#include "window/picture.h"

namespace jikaban::puzzle {
namespace {

bool Allowed(const Grid& g, int cell, int v) {
    const int r = cell / 9, c = cell % 9;
    for (int k = 0; k < 9; ++k) {
        if (g[r * 9 + k] == v || g[k * 9 + c] == v) {
            return false;
        }
        const int br = r / 3 * 3 + k / 3, bc = c / 3 * 3 + k % 3;
        if (g[br * 9 + bc] == v) {
            return false;
        }
    }
    return true;
}

// Counts completions of g, stopping at two.
int CountCompletions(Grid& g) {
    int cell = 0;
    while (cell < kCellCount && g[cell] != 0) {
        ++cell;
    }
    if (cell == kCellCount) {
        return 1;
    }
    int found = 0;
    for (std::uint8_t v = 1; v <= 9 && found < 2; ++v) {
        if (Allowed(g, cell, v)) {
            g[cell] = v;
            found += CountCompletions(g);
            g[cell] = 0;
        }
    }
    return found;
}

int CountGivens(const Grid& g) {
    int n = 0;
    for (auto v : g) {
        n += v != 0;
    }
    return n;
}

// What every problem of the book must be, however many it holds.
class ProblemTest : public ::testing::TestWithParam<Book> {};

TEST_P(ProblemTest, SolutionObeysTheRule) {
    Grid g = GetParam().problem->solution;
    for (int i = 0; i < kCellCount; ++i) {
        const std::uint8_t v = g[i];
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        g[i] = 0;
        EXPECT_TRUE(Allowed(g, i, v)) << "cell " << i;
        g[i] = v;
    }
}

TEST_P(ProblemTest, GivensAgreeWithTheSolutionAndHaveOneCompletion) {
    const Problem& p = *GetParam().problem;
    Grid g = p.givens;
    for (int i = 0; i < kCellCount; ++i) {
        if (g[i] != 0) {
            EXPECT_EQ(g[i], p.solution[i]) << "cell " << i;
        }
    }
    EXPECT_EQ(CountCompletions(g), 1);
}

// The new game takes the kanji from the glyph store of this number, and the help and the screen
// reader their names from the glyph set of the same number.
TEST_P(ProblemTest, IsDrawnFromAGlyphSetTheGameHolds) {
    const int set = GetParam().glyphSet;
    EXPECT_GE(set, 0);
    EXPECT_LT(set, static_cast<int>(kGlyphSets.size()));
    EXPECT_LT(set, PictureRef::kGlyphSets);
}

// Named by their number in the book, which is their order there.
INSTANTIATE_TEST_SUITE_P(Book, ProblemTest, ::testing::ValuesIn(kBook), [](const auto& tested) {
    return "Problem" + std::to_string(tested.index + 1);
});

TEST(BookTest, EachNumberFindsItsEntryAndNoOtherNumberFindsAny) {
    for (int n = 1; n <= kProblemCount; ++n) {
        ASSERT_TRUE(FindProblem(n).has_value()) << n;
        EXPECT_EQ(FindProblem(n)->problem, kBook[static_cast<std::size_t>(n - 1)].problem) << n;
        EXPECT_EQ(FindProblem(n)->glyphSet, kBook[static_cast<std::size_t>(n - 1)].glyphSet) << n;
    }
    for (double other : {0.0, double(testing::kNoSuchProblem), 1.5, -1.0, 100.0, 1 + 1e-15}) {
        EXPECT_FALSE(FindProblem(other).has_value()) << other;
    }
}

// A problem entered twice, or a copy not yet changed, would leave the player a repeat.
TEST(BookTest, NoTwoProblemsAreTheSame) {
    for (std::size_t a = 0; a < kBook.size(); ++a) {
        for (std::size_t b = a + 1; b < kBook.size(); ++b) {
            EXPECT_NE(kBook[a].problem->givens, kBook[b].problem->givens) << a + 1 << ", " << b + 1;
        }
    }
}

// Facts of the two problems the game is made with, not rules for a problem: how many kanji each
// gives, the glyph set each is drawn with, and a centre block given whole as 1 2 3 / 4 5 6 / 7 8 9.
TEST(BookTest, TheTwoBuiltInProblems) {
    struct Fact {
        int number;
        const Problem* problem;
        int givens;
        int glyphSet;
    };
    const Fact facts[] = {{1, &kProblem1, 33, 0}, {2, &kProblem2, 32, 1}};
    for (const Fact& f : facts) {
        SCOPED_TRACE(f.number);
        EXPECT_EQ(FindProblem(f.number)->problem, f.problem);
        EXPECT_EQ(FindProblem(f.number)->glyphSet, f.glyphSet);
        EXPECT_EQ(CountGivens(f.problem->givens), f.givens);
        for (int k = 0; k < 9; ++k) {
            const int cell = (3 + k / 3) * 9 + 3 + k % 3;
            EXPECT_EQ(f.problem->givens[cell], k + 1) << "cell " << cell;
        }
    }
}

}  // namespace
}  // namespace jikaban::puzzle
