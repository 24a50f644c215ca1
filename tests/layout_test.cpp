// The design tables: every control inside the client area, the board's geometry, no duplicates,
// and the fixed texts built around the game's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "window/full_width.h"
#include "window/layout.h"

namespace jikaban::layout {
namespace {

TEST(LayoutTest, EveryControlLiesWithinTheClientArea) {
    for (const ControlDesign& d : Controls()) {
        const Rect r = ClientRectOf(d);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.Right(), kForm.width) << static_cast<int>(d.id.name) << "/" << d.id.index;
        EXPECT_LE(r.Bottom(), kForm.height) << static_cast<int>(d.id.name) << "/" << d.id.index;
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
    }
}

TEST(LayoutTest, EachControlIsDesignedOnce) {
    std::set<std::pair<int, int>> seen;
    for (const ControlDesign& d : Controls()) {
        EXPECT_TRUE(seen.insert({static_cast<int>(d.id.name), d.id.index}).second);
    }
    EXPECT_EQ(Find({Ctl::Timer1, 0}), nullptr);
}

TEST(LayoutTest, CellsAndOverlaysStandOnTheGrid) {
    const std::pair<int, Rect> cases[] = {
        {0, {360, 360, 615, 615}},    {8, {5400, 360, 615, 615}},   {9, {360, 960, 615, 615}},
        {40, {2880, 2880, 615, 615}}, {80, {5400, 5400, 615, 615}}, {30, {2280, 2280, 615, 615}},
    };
    for (const auto& [i, expected] : cases) {
        EXPECT_EQ(ClientRect(IdOf(Ctl::Picture1, i)), expected) << i;
        EXPECT_EQ(ClientRect(IdOf(Ctl::Picture3, i)), expected) << i;
        EXPECT_EQ(Find(IdOf(Ctl::Picture3, i))->rect, (Rect{0, 0, 615, 615}));
    }
}

TEST(LayoutTest, OverlaysLieDirectlyOverTheirCellsAndCellsOverTheBars) {
    const auto& all = Controls();
    std::size_t firstCell = all.size(), lastBar = 0;
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (all[n].id.name == Ctl::Picture1) {
            ASSERT_LT(n + 1, all.size());
            EXPECT_EQ(all[n + 1].id, (ControlId{Ctl::Picture3, all[n].id.index}));
            firstCell = std::min(firstCell, n);
        }
        if (all[n].id.name == Ctl::Picture5 || all[n].id.name == Ctl::Picture6) {
            lastBar = n;
        }
    }
    EXPECT_LT(lastBar, firstCell);
}

// Every digit full-width and every piece in order, whatever the number of digits.
TEST(FullWidthTest, WritesDigitsFullWidthAndJoinsPieces) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(FullWidth<0>().View()), "０"},
        {std::string(FullWidth<7>().View()), "７"},
        {std::string(FullWidth<10>().View()), "１０"},
        {std::string(FullWidth<100>().View()), "１００"},
        {std::string(FullWidth<32767>().View()), "３２７６７"},
        {std::string(Join(Literal("全"), FullWidth<2>(), Literal("問")).View()), "全２問"},
        {std::string(Join(Literal(""), FullWidth<9>(), Literal("")).View()), "９"},
    };
    for (const auto& [built, expected] : cases) {
        EXPECT_EQ(built, expected);
    }
}

// The rules caption, built around the number of problems, reads character for character as the
// window was designed with its book of two problems.
TEST(LayoutTest, RulesTextReadsAsDesigned) {
    EXPECT_EQ(kRulesText,
              "　字花盤　（ＨＰ公開版　全２問）              "
              "　　　　　　　　　　　　ルール　　"
              "９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線で囲まれた"
              "３Ｘ３の各ブロックに重複しないように１文字ずつ入ります。");
}

}  // namespace
}  // namespace jikaban::layout
