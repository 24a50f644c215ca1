// The puzzle book: answers obey the rule, givens agree with them and admit one completion.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "puzzle/problems.h"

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

class ProblemTest : public ::testing::TestWithParam<const Problem*> {};

TEST_P(ProblemTest, SolutionObeysTheRule) {
    Grid g = GetParam()->solution;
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
    const Problem& p = *GetParam();
    Grid g = p.givens;
    for (int i = 0; i < kCellCount; ++i) {
        if (g[i] != 0) {
            EXPECT_EQ(g[i], p.solution[i]) << "cell " << i;
        }
    }
    EXPECT_EQ(CountCompletions(g), 1);
}

TEST_P(ProblemTest, CentreBlockIsWhollyGivenInOrder) {
    const Problem& p = *GetParam();
    for (int k = 0; k < 9; ++k) {
        const int cell = (3 + k / 3) * 9 + 3 + k % 3;
        EXPECT_EQ(p.givens[cell], k + 1);
    }
}

// Named by their number in the book, which is their order here.
INSTANTIATE_TEST_SUITE_P(Book, ProblemTest, ::testing::Values(&kProblem1, &kProblem2),
                         [](const auto& tested) {
                             return "Problem" + std::to_string(tested.index + 1);
                         });

TEST(BookTest, CountsOfGivensAndProblemChoice) {
    auto count = [](const Grid& g) {
        int n = 0;
        for (auto v : g) {
            n += v != 0;
        }
        return n;
    };
    EXPECT_EQ(count(kProblem1.givens), 33);
    EXPECT_EQ(count(kProblem2.givens), 32);
    EXPECT_EQ(FindProblem(1)->problem, &kProblem1);
    EXPECT_EQ(FindProblem(1)->glyphSet, 0);
    EXPECT_EQ(FindProblem(2)->problem, &kProblem2);
    EXPECT_EQ(FindProblem(2)->glyphSet, 1);
    for (double other : {0.0, 3.0, 1.5, -1.0, 100.0}) {
        EXPECT_FALSE(FindProblem(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace jikaban::puzzle
