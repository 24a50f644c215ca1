// The player aids without a display: chosen kanji and highlight, progress, notes and what clears
// them, givens, the ended board, the miss flash's pace, the cursor and its tinted lines. The aids
// watch the form themselves: these tests drive it through its pointer rules and its events only.
#include <gtest/gtest.h>

#include <vector>

#include "aids/aids.h"
#include "game_fixture.h"
#include "play/handlers.h"

namespace jikaban {
namespace {

using aids::Aids;
using puzzle::kProblem1;

// A started game with aids watching it; nothing tells them what the player does on the form.
struct AidedGame : testing::StartedGame, play::GameListener {
    std::int64_t now = 0;
    Aids aids{game, [this] { return now; }};
    int boardsLaidOut = 0;

    AidedGame() { game.AddListener(this); }
    ~AidedGame() { game.RemoveListener(this); }
    AidedGame(const AidedGame&) = delete;
    AidedGame& operator=(const AidedGame&) = delete;
    void GameChanged(const play::GameEvent& event) override {
        boardsLaidOut += event.kind == play::GameEventKind::BoardLaidOut;
    }

    // Says whether it laid out a board.
    bool NewGame(const std::string& number) {
        const int boards = boardsLaidOut;
        StartedGame::NewGame(number);
        return boardsLaidOut != boards;
    }
    // A left click on a cell; says whether it started a flash.
    bool Click(int cell) {
        const std::optional<std::int64_t> flash = aids.Player().flashStartMs;
        ClickCell(cell);
        return aids.Player().flashStartMs != flash;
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
    aids::SlotSet Notes(int cell) const { return aids.Player().notes[cell]; }
    void SolveProblem1() {
        for (int i = 0; i < 81; ++i) {
            if (kProblem1.givens[i] == 0) {
                Place(i);
            }
        }
    }
};

TEST(AidsGeometryTest, NeighboursWrapAndPeersShareRowColumnOrBlock) {
    struct Step {
        int cell;
        Direction d;
        int want;
    };

    const Step steps[] = {{0, Direction::Left, 8},    {8, Direction::Right, 0},
                          {0, Direction::Up, 72},     {72, Direction::Down, 0},
                          {40, Direction::Right, 41}, {40, Direction::Down, 49}};
    for (const Step& s : steps) {
        EXPECT_EQ(Neighbour(s.cell, s.d), s.want) << s.cell;
    }
    struct Pair {
        int a, b;
        bool peers;
    };
    const Pair pairs[] = {{40, 44, true},  {40, 4, true},   {40, 30, true}, {40, 50, true},
                          {40, 29, false}, {40, 60, false}, {0, 20, true},  {0, 30, false}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(ArePeers(p.a, p.b), p.peers) << p.a << "," << p.b;
        EXPECT_EQ(ArePeers(p.b, p.a), p.peers) << p.b << "," << p.a;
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
        const aids::Derived d = g.aids.Derive();
        EXPECT_EQ(d.chosenSlot, c.chosen);
        for (int i = 0; i < 81; ++i) {
            const bool wants = c.chosen && kProblem1.givens[i] == *c.chosen + 1;
            EXPECT_EQ(d.highlighted[i], wants) << i;
            EXPECT_EQ(d.overlayHighlighted[i], c.chosen && kProblem1.solution[i] == *c.chosen + 1)
                << i;
        }
    }
}

TEST(AidsProgressTest, CountsNeededAndPlacedAndDoneOnlyWhenAllStand) {
    AidedGame g;
    EXPECT_EQ(g.aids.Derive().progress[0], (aids::Progress{0, 0}));  // before any game
    EXPECT_FALSE(g.aids.Derive().progress[0].Done());
    g.NewGame("1");
    std::array<int, 9> givens{};
    for (int i = 0; i < 81; ++i) {
        if (kProblem1.givens[i] != 0) {
            ++givens[kProblem1.givens[i] - 1];
        }
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(g.aids.Derive().progress[k], (aids::Progress{9, givens[k]})) << k;
        EXPECT_FALSE(g.aids.Derive().progress[k].Done());
    }
    for (int i = 0; i < 81; ++i) {
        if (kProblem1.givens[i] == 0 && kProblem1.solution[i] == 1) {
            g.Place(i);
        }
    }
    EXPECT_EQ(g.aids.Derive().progress[0], (aids::Progress{9, 9}));
    EXPECT_TRUE(g.aids.Derive().progress[0].Done());
    EXPECT_FALSE(g.aids.Derive().progress[1].Done());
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
        EXPECT_EQ(g.Notes(c.cell), c.changes ? 1u << c.slot : 0u);
        if (c.changes) {
            EXPECT_TRUE(g.aids.ToggleNote(c.cell, c.slot));  // a second toggle takes it away
            EXPECT_EQ(g.Notes(c.cell), 0u);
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
    EXPECT_EQ(g.Notes(cell), (1u << 3) | (1u << 5));
    EXPECT_EQ(g.Notes(7), (1u << 4) | (1u << 5));

    g.Place(cell);
    EXPECT_EQ(g.Notes(cell), 0u);
    for (const Peer& p : notes) {
        EXPECT_EQ(g.Notes(p.cell), (1u << 4) | (p.keepsSlot5 ? 1u << 5 : 0u)) << p.cell;
    }
}

TEST(AidsNewGameTest, ABoardLaidOutClearsNotesAndRecordsItsGivens) {
    struct Case {
        std::string number;
        bool laysOut;
    };
    const Case cases[] = {
        {"1", true}, {"2", true}, {testing::kNoSuchProblemText, false}, {"abc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        AidedGame g;
        g.NewGame("1");
        g.Place(2);
        ASSERT_TRUE(g.aids.ToggleNote(3, 1));
        EXPECT_EQ(g.NewGame(c.number), c.laysOut);
        EXPECT_EQ(g.Notes(3), c.laysOut ? 0u : 1u << 1);
        const puzzle::Problem& p = c.number == "2" ? puzzle::kProblem2 : puzzle::kProblem1;
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(g.aids.Player().given[i], p.givens[i] != 0)
                << i;  // the placed cell 2 is no given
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
        {"ten misses, then a number with no problem",
         [](AidedGame& g) {
             g.NewGame("1");
             m(g, 10);
             g.NewGame("3");
         },
         false},
        {"solved, then a number with no problem",
         [](AidedGame& g) {
             g.NewGame("1");
             g.SolveProblem1();
             g.NewGame(testing::kNoSuchProblemText);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        c.play(g);
        EXPECT_EQ(g.aids.Derive().ended, c.ended);
        for (int i = 0; i < 81; ++i) {
            const bool empty = g.form.Picture1[i].BackColor() == EmptyCellColour;
            EXPECT_EQ(g.aids.Derive().veiled[i], c.ended && empty) << i;
        }
    }
}

// The pointer over a cell says what a left click there would do, and only that: the hand for a
// placement, right or wrong alike; the "not allowed" sign for a miss; the arrow where a click
// does nothing.
TEST(AidsPointerTest, ThePointerShowsWhatAClickWouldDoAndNeverTheAnswer) {
    using P = aids::CellPointer;
    struct Case {
        const char* name;
        void (*play)(AidedGame&);
        int cell;
        P want;
    };
    // Cell 2 is empty in problem 1 and wants slot solution[2] - 1; cell 0 is given.
    static constexpr int kRight = 0;  // offset from cell 2's own kanji
    static constexpr int kWrong = 1;
    const Case cases[] = {
        {"start-up: the answer layer covers the board", [](AidedGame&) {}, 2, P::Inert},
        {"answer hidden before any board: a click is a miss",
         [](AidedGame& g) { g.ClickAt(IdOf(Ctl::Command2)); }, 2, P::Miss},
        {"new board, no kanji chosen, empty cell", [](AidedGame& g) { g.NewGame("1"); }, 2,
         P::Miss},
        {"new board, no kanji chosen, given cell", [](AidedGame& g) { g.NewGame("1"); }, 0,
         P::Miss},
        {"its own kanji chosen, empty cell",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose((kProblem1.solution[2] - 1 + kRight) % 9);
         },
         2, P::Place},
        {"another kanji chosen, empty cell: the same hand",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose((kProblem1.solution[2] - 1 + kWrong) % 9);
         },
         2, P::Place},
        {"kanji chosen, given cell",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose(0);
         },
         0, P::Miss},
        {"kanji chosen, cell the player filled",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Place(2);
         },
         2, P::Miss},
        {"answer shown over a board in play",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose(0);
             g.ClickAt(IdOf(Ctl::Command2));
         },
         2, P::Inert},
        {"ended by the tenth miss",
         [](AidedGame& g) {
             g.NewGame("1");
             for (int k = 0; k < 10; ++k) {
                 g.Miss(3);
             }
             g.Choose(kProblem1.solution[2] - 1);
         },
         2, P::Inert},
        {"finished board: every click is a miss",
         [](AidedGame& g) {
             g.NewGame("1");
             g.SolveProblem1();
         },
         2, P::Miss},
        {"paused",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose(0);
             g.aids.Pause();
         },
         2, P::Inert},
        {"resumed",
         [](AidedGame& g) {
             g.NewGame("1");
             g.Choose(0);
             g.aids.Pause();
             g.aids.Resume();
         },
         2, P::Place},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        c.play(g);
        EXPECT_EQ(g.aids.Derive().pointer[c.cell], c.want);
    }
    // Whatever the state, a click does what the pointer showed before it, on every cell.
    for (const Case& c : cases) {
        for (int cell = 0; cell < kCellCount; ++cell) {
            AidedGame g;
            c.play(g);
            const P shown = g.aids.Derive().pointer[cell];
            if (g.aids.Player().paused) {
                continue;  // a paused board takes no click; the view lifts the veil instead
            }
            const std::int16_t misses = g.form.MissCount;
            const Colour before = g.form.Picture1[cell].BackColor();
            g.ClickCell(cell);
            const bool missed = g.form.MissCount > misses;
            const bool placed = g.form.Picture1[cell].BackColor() != before;
            SCOPED_TRACE(std::string(c.name) + ", cell " + std::to_string(cell));
            switch (shown) {
                case P::Inert:
                    EXPECT_FALSE(missed || placed);
                    break;
                case P::Miss:
                    EXPECT_TRUE(missed && !placed);
                    break;
                case P::Place:  // the kanji goes in, or it was the wrong one
                    EXPECT_NE(missed, placed);
                    break;
            }
        }
    }
}

TEST(AidsPauseTest, OnlyARunningClockPausesAndThePauseIsThePlayersAlone) {
    AidedGame g;
    EXPECT_FALSE(g.aids.Pause());  // no game: no clock to hold
    g.NewGame("1");
    EXPECT_TRUE(g.aids.Pause());
    EXPECT_TRUE(g.aids.Player().paused);
    EXPECT_FALSE(g.aids.Pause());  // already paused
    g.aids.Resume();
    EXPECT_FALSE(g.aids.Player().paused);
    g.NewGame(testing::kNoSuchProblemText);  // a number with no problem runs the clock over the old
                                             // board: pausable
    EXPECT_TRUE(g.aids.Pause());
    g.aids.Resume();
    for (int k = 0; k < 10; ++k) {
        g.Miss(3);
    }
    EXPECT_FALSE(g.aids.Pause());  // the tenth miss stopped the clock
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
        g.Choose(s.miss ? kProblem1.solution[s.cell] % 9 : kProblem1.solution[s.cell] - 1);
        EXPECT_EQ(g.Click(s.cell), s.flashes) << s.at;
        EXPECT_EQ(g.aids.Player().flashCell, s.flashCell) << s.at;
    }
    g.aids.EndFlash();
    EXPECT_EQ(g.aids.Player().flashCell, -1);
}

// The aids learn from the form, not from whoever raised its events: every way in must give the
// same notes, givens and flashes.
TEST(AidsHookTest, EveryInputPathRubsOutNotesRecordsGivensAndStartsAFlash) {
    struct Path {
        const char* name;
        void (*newGame)(AidedGame&, const std::string&);
        void (*choose)(AidedGame&, int slot);
        void (*click)(AidedGame&, int cell);
    };
    const Path paths[] = {
        {"pointer rules", [](AidedGame& g, const std::string& n) { g.StartedGame::NewGame(n); },
         [](AidedGame& g, int slot) { g.Choose(slot); },
         [](AidedGame& g, int cell) { g.ClickCell(cell); }},
        {"events raised directly",
         [](AidedGame& g, const std::string& n) {
             g.form.Text1.SetText(n);
             g.form.Events().Raise(IdOf(Ctl::Command1), Event::Click);
         },
         [](AidedGame& g, int slot) {
             g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::MouseDown);
             g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::Click);
         },
         [](AidedGame& g, int cell) {
             g.form.Events().Raise(IdOf(Ctl::Picture1, cell), Event::Click);
         }},
        {"handlers called directly",
         [](AidedGame& g, const std::string& n) {
             g.form.Text1.SetText(n);
             // Not an event: nothing is delivered, so the aids see no new board.
             play::Command1_Click(g.form);
         },
         [](AidedGame& g, int slot) {
             g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::MouseDown);
             g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::Click);
         },
         [](AidedGame& g, int cell) {
             g.form.Events().Raise(IdOf(Ctl::Picture1, cell), Event::Click);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const bool delivered = std::string(path.name) != "handlers called directly";
        AidedGame g;
        g.now = 1000;
        path.newGame(g, "2");
        for (int i = 0; i < 81; ++i) {
            ASSERT_EQ(g.aids.Player().given[i], delivered && puzzle::kProblem2.givens[i] != 0) << i;
        }
        if (!delivered) {
            continue;
        }
        const int cell = 2;
        const int slot = puzzle::kProblem2.solution[cell] - 1;
        ASSERT_EQ(puzzle::kProblem2.givens[cell], 0);
        ASSERT_TRUE(g.aids.ToggleNote(cell, (slot + 1) % 9));
        ASSERT_TRUE(g.aids.ToggleNote(cell + 1, slot));
        ASSERT_TRUE(g.aids.ToggleNote(cell + 1, (slot + 1) % 9));

        path.choose(g, (slot + 1) % 9);
        path.click(g, cell);  // a miss
        EXPECT_EQ(g.form.MissCount, 1);
        EXPECT_EQ(g.aids.Player().flashCell, cell);
        EXPECT_EQ(g.aids.Player().flashStartMs, 1000);
        EXPECT_EQ(g.Notes(cell), 1u << ((slot + 1) % 9));

        path.choose(g, slot);
        path.click(g, cell);  // right
        EXPECT_EQ(g.Notes(cell), 0u);
        EXPECT_EQ(g.Notes(cell + 1), 1u << ((slot + 1) % 9));  // a peer keeps its other kanji

        g.aids.ToggleNote(40, 0);
        path.newGame(g, "2");  // the same board again, over a placed cell
        EXPECT_EQ(g.Notes(40), 0u);
        EXPECT_FALSE(g.aids.Player().given[cell]);
    }
}

// Laying out the board already there changes no colour; a number naming no problem lays out
// nothing. Only the first is a new board, which no note survives.
TEST(AidsHookTest, ABoardLaidOutAgainIsNewEvenWhenNothingOnItChanges) {
    struct Case {
        std::string number;
        bool newBoard;
    };
    const Case cases[] = {{"1", true}, {testing::kNoSuchProblemText, false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        AidedGame g;
        ASSERT_TRUE(g.NewGame("1"));
        ASSERT_TRUE(g.aids.ToggleNote(2, 4));
        std::array<Colour, 81> before{};
        for (int i = 0; i < 81; ++i) {
            before[i] = g.form.Picture1[i].BackColor();
        }
        EXPECT_EQ(g.NewGame(c.number), c.newBoard);
        for (int i = 0; i < 81; ++i) {
            ASSERT_EQ(g.form.Picture1[i].BackColor(), before[i]) << i;
        }
        EXPECT_EQ(g.Notes(2), c.newBoard ? 0u : 1u << 4);
    }
}

// What is derived is read off the form each time, whoever wrote it; what the player owns is kept
// by each aids object and changes only with the player or the board.
TEST(AidsSplitTest, DerivedFollowsTheFormAndOwnedStaysWithItsOwner) {
    AidedGame g;
    Aids other{g.game, [] { return std::int64_t{0}; }};
    g.NewGame("1");
    int peer = 0;  // an empty cell in the cursor's lines
    while (!ArePeers(peer, 40) || kProblem1.givens[peer] != 0) {
        ++peer;
    }
    ASSERT_TRUE(g.aids.ToggleNote(2, 4));
    g.aids.MoveCursor(40);
    g.aids.SetWindowActive(true);

    // Written without any event: the derived view follows at once, in both.
    g.form.Picture2[9].SetBackColor(g.form.Picture2[3].BackColor());
    EXPECT_EQ(g.aids.Derive().chosenSlot, 3);
    EXPECT_EQ(other.Derive().chosenSlot, 3);
    g.form.MissCount = 10;
    EXPECT_TRUE(g.aids.Derive().ended);
    EXPECT_TRUE(g.aids.Derive().veiled[2]);
    EXPECT_FALSE(g.aids.Derive().tinted[peer]);
    g.form.MissCount = 0;
    EXPECT_TRUE(g.aids.Derive().tinted[peer]);
    EXPECT_FALSE(other.Derive().tinted[peer]);  // the other player's keyboard is elsewhere

    // The notes are this player's, and survive what does not concern them.
    EXPECT_EQ(other.Player().notes[2], 0u);
    g.Choose(7);
    g.ClickAt(IdOf(Ctl::Command2));  // the answer shown
    g.Ticks(3);
    g.ClickAt(IdOf(Ctl::Command3));  // the number stepped
    EXPECT_EQ(g.Notes(2), 1u << 4);
    EXPECT_EQ(g.aids.Player().cursor, 40);
    // Both saw the same board laid out.
    EXPECT_EQ(g.aids.Player().given, other.Player().given);
}

TEST(AidsCursorTest, TheCursorAndItsLinesShowOnEveryCellWhileTheWindowIsActive) {
    AidedGame g;
    g.NewGame("1");
    g.aids.MoveCursor(40);  // row 5, column 5, the middle block
    EXPECT_FALSE(g.aids.Derive().cursorShown);
    for (int i = 0; i < 81; ++i) {
        EXPECT_FALSE(g.aids.Derive().tinted[i]) << i;
    }
    g.aids.SetWindowActive(true);
    EXPECT_TRUE(g.aids.Derive().cursorShown);
    int filled = 0;
    for (int i = 0; i < 81; ++i) {
        // Given and empty cells alike; the cursor's own cell carries the cursor instead.
        const bool want = i != 40 && ArePeers(i, 40);
        EXPECT_EQ(g.aids.Derive().tinted[i], want) << i;
        filled += want && kProblem1.givens[i] != 0;
    }
    EXPECT_GT(filled, 5);
    g.Place(44);  // row 5, column 9: still tinted once filled
    EXPECT_TRUE(g.aids.Derive().tinted[44]);
    g.aids.SetWindowActive(false);  // another window in front: the lines go with the cursor
    EXPECT_FALSE(g.aids.Derive().tinted[44]);
    EXPECT_FALSE(g.aids.Derive().cursorShown);
}

// A note is in conflict when its kanji already stands in the cell's row, column or block,
// whether the problem gave it or the player placed it.
TEST(AidsNotesTest, ANoteWhoseKanjiStandsInTheCellsLinesIsInConflict) {
    struct Case {
        const char* name;
        int cell;
        int slot;
        int placeFirst;  // a cell to fill before noting, or -1
        bool conflict;
    };
    // Problem 1: 梅 (slot 0) is given in the first row, 桃 (slot 6) in the third column, 桜
    // (slot 1) in the second block; no 萩 (slot 7) stands near cells 2, 3 or 11.
    const Case cases[] = {
        {"given in its row", 2, 0, -1, true},          {"given in its column", 2, 6, -1, true},
        {"given in its block", 3, 1, -1, true},        {"nowhere in its lines", 2, 1, -1, false},
        {"placed in its row", 3, 4, 5, true},  // 椿 placed at cell 5, then noted beside it
        {"placed outside its lines", 11, 4, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        g.NewGame("1");
        if (c.placeFirst >= 0) {
            g.Place(c.placeFirst);
        }
        ASSERT_TRUE(g.aids.ToggleNote(c.cell, c.slot));
        ASSERT_TRUE(g.aids.ToggleNote(c.cell, 7));
        EXPECT_EQ(g.aids.Derive().noteConflicts[c.cell], c.conflict ? 1u << c.slot : 0u);
    }
}

// Once play ends, only the kanji stay: no chosen kanji's frames, no cursor, no lines; the cells
// the tenth miss left unfilled are veiled.
TEST(AidsEndedTest, AnEndedBoardShowsNoPlayMarks) {
    struct Case {
        const char* name;
        void (*end)(AidedGame&);
        bool finished;
    };
    const Case cases[] = {{"ten misses",
                           [](AidedGame& g) {
                               for (int n = 0; n < 10; ++n) {
                                   g.Miss(3);
                               }
                           },
                           false},
                          {"solved", [](AidedGame& g) { g.SolveProblem1(); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AidedGame g;
        g.NewGame("1");
        g.aids.SetWindowActive(true);
        g.aids.MoveCursor(40);
        c.end(g);
        g.Choose(0);  // a kanji chosen after the end
        const aids::Derived d = g.aids.Derive();
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.finished, c.finished);
        EXPECT_EQ(d.chosenSlot, 0);  // still chosen, as the names say
        EXPECT_EQ(d.framedSlot, std::nullopt);
        EXPECT_FALSE(d.cursorShown);
        EXPECT_TRUE(d.highlighted.none());
        EXPECT_TRUE(d.tinted.none());
        EXPECT_EQ(d.veiled.any(), !c.finished);
        // A solved board's cells stay crowned once its flash has run; the misses' end has none.
        while (g.aids.AdvanceWave()) {
        }
        EXPECT_EQ(g.aids.Derive().crowned.all(), c.finished);
        EXPECT_EQ(g.aids.Derive().crowned.any(), c.finished);
    }
}

// The last kanji placed sends a flash across the board from the top left corner, two diagonals
// at a time; nothing else starts it, and a new board stops it.
TEST(AidsWaveTest, TheLastPlacementSendsAFlashAcrossTheBoard) {
    AidedGame g;
    g.NewGame("1");
    for (int n = 0; n < 10; ++n) {
        g.Miss(3);  // the end by misses runs no flash
    }
    EXPECT_EQ(g.aids.Player().waveStep, -1);
    EXPECT_FALSE(g.aids.AdvanceWave());
    g.NewGame("1");
    g.SolveProblem1();
    ASSERT_TRUE(g.aids.Derive().finished);
    EXPECT_EQ(g.aids.Player().waveStep, 0);
    std::bitset<81> everLit;
    int steps = 1;
    do {
        const aids::Derived d = g.aids.Derive();
        const int step = g.aids.Player().waveStep;
        EXPECT_LE(d.waveLit.count(), 17u);
        for (int i = 0; i < 81; ++i) {
            const int diagonal = i / 9 + i % 9;
            EXPECT_EQ(d.waveLit[i], diagonal == step || diagonal == step - 1) << step << " " << i;
            // Behind the flash the cells it has passed are crowned, ahead of it none.
            EXPECT_EQ(d.crowned[i], diagonal < step - 1) << step << " " << i;
        }
        everLit |= d.waveLit;
        ++steps;
    } while (g.aids.AdvanceWave());
    EXPECT_EQ(steps, Aids::kWaveSteps + 1);
    EXPECT_TRUE(everLit.all());
    EXPECT_TRUE(g.aids.Derive().waveLit.none());  // then the board rests, crowned
    EXPECT_TRUE(g.aids.Derive().crowned.all());
    // The flash is long enough to be seen as the board's end.
    EXPECT_GE(Aids::kWaveSteps * Aids::kWaveStepMs, 1000);
    // A click on the finished board repeats the message, not the flash.
    g.ClickCell(40);
    EXPECT_EQ(g.aids.Player().waveStep, -1);

    AidedGame h;
    h.NewGame("1");
    h.SolveProblem1();
    h.aids.AdvanceWave();
    h.NewGame("1");
    EXPECT_EQ(h.aids.Player().waveStep, -1);
    EXPECT_TRUE(h.aids.Derive().waveLit.none());
    EXPECT_TRUE(h.aids.Derive().crowned.none());
}

}  // namespace
}  // namespace jikaban
