// The player aids without a display: chosen kanji and highlight, progress, notes and what clears
// them, givens, the ended board, the miss flash's pace, the cursor and its tinted lines.
#include <gtest/gtest.h>

#include <vector>

#include "aids/aids.h"
#include "game_fixture.h"

namespace jikaban {
namespace {

using aids::Aids;
using puzzle::kProblem1;

// A started game whose aids are told what the player does, as the front end tells them.
struct AidedGame : testing::StartedGame {
    Aids aids{form};
    std::int64_t now = 0;

    bool NewGame(const std::string& number) {
        StartedGame::NewGame(number);
        return aids.NewGame();
    }
    // A left click on a cell; says whether it started a flash.
    bool Click(int cell) {
        const Aids::CellClick click = aids.BeginCellClick(cell);
        ClickCell(cell);
        return aids.EndCellClick(click, now);
    }
    void Place(int cell) {
        Choose(kProblem1.solution[cell] - 1);
        Click(cell);
    }
    // A wrong kanji on an empty cell.
    void Miss(int cell) {
        Choose(kProblem1.solution[cell] % 9);
        Click(cell);
    }
    void SolveProblem1() {
        for (int i = 0; i < 81; ++i) {
            if (kProblem1.givens[i] == 0) {
                Place(i);
            }
        }
    }
};

constexpr int kEmptyCells[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

TEST(AidsGeometryTest, NeighboursWrapAndPeersShareRowColumnOrBlock) {
    struct Step {
        int cell;
        aids::Direction d;
        int want;
    };
    using aids::Direction;
    const Step steps[] = {{0, Direction::Left, 8},    {8, Direction::Right, 0},
                          {0, Direction::Up, 72},     {72, Direction::Down, 0},
                          {40, Direction::Right, 41}, {40, Direction::Down, 49}};
    for (const Step& s : steps) {
        EXPECT_EQ(aids::Neighbour(s.cell, s.d), s.want) << s.cell;
    }
    struct Pair {
        int a, b;
        bool peers;
    };
    const Pair pairs[] = {{40, 44, true},  {40, 4, true},   {40, 30, true}, {40, 50, true},
                          {40, 29, false}, {40, 60, false}, {0, 20, true},  {0, 30, false}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(aids::ArePeers(p.a, p.b), p.peers) << p.a << "," << p.b;
        EXPECT_EQ(aids::ArePeers(p.b, p.a), p.peers) << p.b << "," << p.a;
    }
}

TEST(AidsChosenTest, TheSelectionDisplayDecidesTheChosenSlotAndItsCells) {
    struct Case {
        const char* name;
        int press;    // slot pressed, -1 none
        int release;  // slot released on, -1 elsewhere
        std::optional<int> chosen;
    };
    const Case cases[] = {{"no choice yet", -1, -1, std::nullopt},
                          {"slot 0", 0, 0, 0},
                          {"slot 8", 8, 8, 8},
                          {"pressed on 2, released elsewhere after 5", 2, -1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        g.NewGame("1");
        if (c.press >= 0) {
            if (c.release < 0) {
                g.Choose(5);
                const layout::Rect r =
                    layout::ClientRect({Ctl::Picture2, static_cast<std::int16_t>(c.press)});
                g.form.PointerPress(r.left + 1, r.top + 1);
                g.form.PointerRelease(0, 0);
            } else {
                g.Choose(c.press);
            }
        }
        EXPECT_EQ(g.aids.ChosenSlot(), c.chosen);
        for (int i = 0; i < 81; ++i) {
            const bool wants = c.chosen && kProblem1.givens[i] == *c.chosen + 1;
            EXPECT_EQ(g.aids.Highlighted(i), wants) << i;
            EXPECT_EQ(g.aids.OverlayHighlighted(i),
                      c.chosen && kProblem1.solution[i] == *c.chosen + 1)
                << i;
        }
    }
}

TEST(AidsProgressTest, CountsNeededAndPlacedAndDoneOnlyWhenAllStand) {
    AidedGame g;
    EXPECT_EQ(g.aids.SlotProgress(0), (aids::Progress{0, 0}));  // before any game
    EXPECT_FALSE(g.aids.SlotProgress(0).Done());
    g.NewGame("1");
    std::array<int, 9> givens{};
    for (int i = 0; i < 81; ++i) {
        if (kProblem1.givens[i] != 0) {
            ++givens[kProblem1.givens[i] - 1];
        }
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(g.aids.SlotProgress(k), (aids::Progress{9, givens[k]})) << k;
        EXPECT_FALSE(g.aids.SlotProgress(k).Done());
    }
    for (int i = 0; i < 81; ++i) {
        if (kProblem1.givens[i] == 0 && kProblem1.solution[i] == 1) {
            g.Place(i);
        }
    }
    EXPECT_EQ(g.aids.SlotProgress(0), (aids::Progress{9, 9}));
    EXPECT_TRUE(g.aids.SlotProgress(0).Done());
    EXPECT_FALSE(g.aids.SlotProgress(1).Done());
}

TEST(AidsNotesTest, ToggledOnlyOnEmptyCellsOfABoardInPlay) {
    struct Case {
        const char* name;
        int cell;
        int slot;
        void (*setUp)(AidedGame&);
        bool changes;
    };
    const Case cases[] = {
        {"empty cell", 2, 4, [](AidedGame& g) { g.NewGame("1"); }, true},
        {"given cell", 0, 4, [](AidedGame& g) { g.NewGame("1"); }, false},
        {"filled cell", 2, 4,
         [](AidedGame& g) {
             g.NewGame("1");
             g.Place(2);
         },
         false},
        {"before any game", 2, 4, [](AidedGame&) {}, false},
        {"no such slot", 2, 9, [](AidedGame& g) { g.NewGame("1"); }, false},
        {"ended by ten misses", 2, 4,
         [](AidedGame& g) {
             g.NewGame("1");
             for (int n = 0; n < 10; ++n) {
                 g.Miss(3);
             }
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        c.setUp(g);
        EXPECT_EQ(g.aids.ToggleNote(c.cell, c.slot), c.changes);
        EXPECT_EQ(g.aids.Notes(c.cell), c.changes ? 1u << c.slot : 0u);
        if (c.changes) {
            EXPECT_TRUE(g.aids.ToggleNote(c.cell, c.slot));  // a second toggle takes it away
            EXPECT_EQ(g.aids.Notes(c.cell), 0u);
        }
    }
}

TEST(AidsNotesTest, ARightPlacementClearsItsCellAndItsKanjiFromRowColumnAndBlock) {
    AidedGame g;
    g.NewGame("1");
    const int cell = 2;  // row 1, column 3: wants slot 5 (藤)
    ASSERT_EQ(kProblem1.solution[cell], 6);
    struct Peer {
        int cell;
        bool keepsSlot5;
    };
    const Peer notes[] = {{7, false},   // same row
                          {11, false},  // same column
                          {10, false},  // same block
                          {37, true}};  // none of them
    for (const Peer& p : notes) {
        ASSERT_TRUE(g.aids.ToggleNote(p.cell, 5));
        ASSERT_TRUE(g.aids.ToggleNote(p.cell, 4));
    }
    ASSERT_TRUE(g.aids.ToggleNote(cell, 3));
    ASSERT_TRUE(g.aids.ToggleNote(cell, 5));

    g.Miss(cell);  // a miss clears nothing
    EXPECT_EQ(g.aids.Notes(cell), (1u << 3) | (1u << 5));
    EXPECT_EQ(g.aids.Notes(7), (1u << 4) | (1u << 5));

    g.Place(cell);
    EXPECT_EQ(g.aids.Notes(cell), 0u);
    for (const Peer& p : notes) {
        EXPECT_EQ(g.aids.Notes(p.cell), (1u << 4) | (p.keepsSlot5 ? 1u << 5 : 0u)) << p.cell;
    }
}

TEST(AidsNewGameTest, ABoardLaidOutClearsNotesAndRecordsItsGivens) {
    struct Case {
        const char* number;
        bool laysOut;
    };
    const Case cases[] = {{"1", true}, {"2", true}, {"3", false}, {"abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        AidedGame g;
        g.NewGame("1");
        g.Place(2);
        ASSERT_TRUE(g.aids.ToggleNote(3, 1));
        EXPECT_EQ(g.NewGame(c.number), c.laysOut);
        EXPECT_EQ(g.aids.Notes(3), c.laysOut ? 0u : 1u << 1);
        const puzzle::Problem& p =
            std::string(c.number) == "2" ? puzzle::kProblem2 : puzzle::kProblem1;
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(g.aids.Given(i), p.givens[i] != 0) << i;  // the placed cell 2 is no given
        }
    }
}

TEST(AidsEndedTest, TheTenthMissOrAFullBoardEndsPlayUntilANewBoard) {
    struct Case {
        const char* name;
        void (*play)(AidedGame&);
        bool ended;
    };
    const auto misses = [](AidedGame& g, int n) {
        for (int k = 0; k < n; ++k) {
            g.Miss(3);
        }
    };
    static decltype(misses) m = misses;
    const Case cases[] = {
        {"fresh window", [](AidedGame&) {}, false},
        {"new game", [](AidedGame& g) { g.NewGame("1"); }, false},
        {"nine misses",
         [](AidedGame& g) {
             g.NewGame("1");
             m(g, 9);
         },
         false},
        {"ten misses",
         [](AidedGame& g) {
             g.NewGame("1");
             m(g, 10);
         },
         true},
        {"solved",
         [](AidedGame& g) {
             g.NewGame("1");
             g.SolveProblem1();
         },
         true},
        {"new board after ten misses",
         [](AidedGame& g) {
             g.NewGame("1");
             m(g, 10);
             g.NewGame("2");
         },
         false},
        {"solved, then a number with no problem",
         [](AidedGame& g) {
             g.NewGame("1");
             g.SolveProblem1();
             g.NewGame("3");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        c.play(g);
        EXPECT_EQ(g.aids.Ended(), c.ended);
        for (int i = 0; i < 81; ++i) {
            const bool empty = g.form.Picture1[i].BackColor() == EmptyCellColour;
            EXPECT_EQ(g.aids.Veiled(i), c.ended && empty) << i;
        }
    }
}

TEST(AidsFlashTest, AMissFlashesItsCellAtMostThreeTimesASecond) {
    AidedGame g;
    g.NewGame("1");
    struct Step {
        std::int64_t at;
        int cell;
        bool miss;
        bool flashes;
        int flashCell;
    };
    const Step steps[] = {
        {0, 2, true, true, 2},      // a miss flashes its cell
        {100, 4, false, false, 2},  // a right placement does not
        {200, 3, true, false, 2},   // too soon after the last flash began
        {334, 5, true, true, 5},    // a third of a second later it may
        {1000, 6, true, true, 6},
    };
    for (const Step& s : steps) {
        g.now = s.at;
        const Aids::CellClick click = g.aids.BeginCellClick(s.cell);
        g.Choose(s.miss ? kProblem1.solution[s.cell] % 9 : kProblem1.solution[s.cell] - 1);
        g.ClickCell(s.cell);
        EXPECT_EQ(g.aids.EndCellClick(click, g.now), s.flashes) << s.at;
        EXPECT_EQ(g.aids.FlashCell(), s.flashCell) << s.at;
    }
    g.aids.EndFlash();
    EXPECT_EQ(g.aids.FlashCell(), -1);
}

TEST(AidsCursorTest, TheCursorsLinesAreTintedOnEmptyCellsWhileTheBoardHasFocus) {
    AidedGame g;
    g.NewGame("1");
    g.aids.MoveCursor(40);  // row 5, column 5, the middle block
    for (int i = 0; i < 81; ++i) {
        EXPECT_FALSE(g.aids.Tinted(i)) << i;
    }
    g.aids.SetBoardFocus(true);
    int tinted = 0;
    for (int i = 0; i < 81; ++i) {
        const bool want = kProblem1.givens[i] == 0 && aids::ArePeers(i, 40);
        EXPECT_EQ(g.aids.Tinted(i), want) << i;
        tinted += want;
    }
    EXPECT_GT(tinted, 5);
    g.Place(44);  // row 5, column 9: filled cells are not tinted
    EXPECT_FALSE(g.aids.Tinted(44));
    EXPECT_TRUE(g.aids.Tinted(42));
    for (int n = 0; n < 10; ++n) {
        g.Miss(42);
    }
    EXPECT_FALSE(g.aids.Tinted(42));  // nor is anything on an ended board
}

}  // namespace
}  // namespace jikaban
