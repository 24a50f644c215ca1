// Start-up, a new game and the clock, through the handlers with ticks delivered by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game_fixture.h"

namespace jikaban {
namespace {

using testing::StartedGame;

// With no game started, all three clock fields read -1 and Interval 0 means the timer is stopped.
TEST(StartUpTest, ClockStandsAtMinusOne) {
    StartedGame g;
    EXPECT_EQ(g.form.Text3.Text(), "-1:-1:-1");
    EXPECT_EQ(g.form.TimeText, "-1:-1:-1");
    EXPECT_EQ(g.form.ElapsedSeconds, -1);
    EXPECT_EQ(g.form.Timer1.Interval(), 0);
    // Ticks calls form.Tick directly, so an unchanged readout shows that the tick handler itself
    // leaves a clock that has not started alone.
    g.Ticks(5);
    EXPECT_EQ(g.form.Text3.Text(), "-1:-1:-1");
}

// Before any game, the answer overlays are still visible and cover the cells. Board clicks
// therefore never reach the cells, so there are no misses, no beeps, and every cell keeps its
// system colour.
TEST(StartUpTest, BoardClicksBeforeAnyGameChangeNothing) {
    StartedGame g;
    g.Choose(0);
    for (int i = 0; i < kCellCount; ++i) {
        g.ClickCell(i);  // the visible overlays take these clicks
    }
    EXPECT_EQ(g.form.MissCount, 0);
    EXPECT_EQ(g.form.Text2.Text(), "");
    EXPECT_EQ(g.form.Label3.Caption(), "");
    EXPECT_EQ(g.beeper.count, 0);
    for (const auto& cell : g.form.Picture1) {
        EXPECT_TRUE(IsSystemColour(cell.BackColor()));
    }
}

class NewGameTest : public ::testing::TestWithParam<int> {};

// Runs once for every number in the book, comparing each control to the book entry for that
// number.
TEST_P(NewGameTest, LaysOutTheProblemWithItsGlyphSet) {
    const int number = GetParam();
    // Takes a copy of the entry so that its glyph set can be compared as well as its problem.
    const puzzle::Book book = *puzzle::FindProblem(number);
    const puzzle::Problem& p = *book.problem;
    StartedGame g;
    g.NewGame(std::to_string(number));
    const Form1& f = g.form;
    EXPECT_EQ(f.MissCount, 0);
    EXPECT_EQ(f.Text2.Text(), "0");
    EXPECT_EQ(f.Label3.Caption(), "お手つきは１０回までです。");
    EXPECT_EQ(f.Timer1.Interval(), 1000);
    // Each clock field is right-aligned in two characters, so zero time reads " 0: 0: 0".
    EXPECT_EQ(f.Text3.Text(), " 0: 0: 0");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.Picture5[k].BackColor(), BarColour);
        EXPECT_EQ(f.Picture6[k].BackColor(), BarColour);
    }
    // The nine palette slots show the problem's glyph set, while their colours stay fixed.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(f.Picture2[k].Picture(), PictureRef::Glyph(book.glyphSet, k));
        EXPECT_EQ(f.Picture2[k].BackColor(), layout::kPaletteColours[k]);
    }
    // Every overlay is hidden but already holds its answer's colour and glyph, so showing the
    // answer needs no new painting. Subtracting 1 turns solution values 1..9 into palette indices
    // 0..8.
    for (int i = 0; i < kCellCount; ++i) {
        const int answer = p.solution[i] - 1;
        EXPECT_FALSE(f.Picture3[i].Visible());
        EXPECT_EQ(f.Picture3[i].BackColor(), layout::kPaletteColours[answer]);
        EXPECT_EQ(f.Picture3[i].Picture(), PictureRef::Glyph(book.glyphSet, answer));
        if (p.givens[i] == 0) {
            EXPECT_EQ(f.Picture1[i].BackColor(), EmptyCellColour) << i;
            EXPECT_TRUE(f.Picture1[i].Picture().IsNone()) << i;
        } else {
            EXPECT_EQ(f.Picture1[i].BackColor(), layout::kPaletteColours[answer]) << i;
            EXPECT_EQ(f.Picture1[i].Picture(), PictureRef::Glyph(book.glyphSet, answer)) << i;
        }
    }
}

// Range is half-open, so adding 1 makes it cover 1 to kProblemCount inclusive.
INSTANTIATE_TEST_SUITE_P(Problems, NewGameTest, ::testing::Range(1, puzzle::kProblemCount + 1),
                         [](const auto& tested) {
                             return "Problem" + std::to_string(tested.param);
                         });

// One tick is one second. After 1 + 3724 = 3725 seconds, that is 3600 + 120 + 5, which reads 1 h 2
// min 5 s.
TEST(ClockTest, TicksOncePerSecondFromZero) {
    StartedGame g;
    g.NewGame("1");
    g.Ticks(1);
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 1");
    g.Ticks(3724);
    EXPECT_EQ(g.form.Text3.Text(), " 1: 2: 5");
    EXPECT_EQ(g.form.TimeText, " 1: 2: 5");
}

// The count stops at 32767 seconds. That is 9 h (32400 s), then 6 min (360 s), then 7 s, and
// further ticks leave it there.
TEST(ClockTest, HoldsAtItsLargestValue) {
    StartedGame g;
    g.NewGame("1");
    g.Ticks(32767);
    EXPECT_EQ(g.form.ElapsedSeconds, 32767);
    EXPECT_EQ(g.form.Text3.Text(), " 9: 6: 7");
    g.Ticks(100000);
    EXPECT_EQ(g.form.ElapsedSeconds, 32767);
    EXPECT_EQ(g.form.Text3.Text(), " 9: 6: 7");
}

// A second new game discards the 42 seconds counted so far.
TEST(ClockTest, NewGameDuringPlayRestartsFromZero) {
    StartedGame g;
    g.NewGame("1");
    g.Ticks(42);
    g.NewGame("1");
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 0");
    g.Ticks(1);
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 1");
}

// Counts the reports that reach the view's timer.
struct IntervalWrites final : PropertyListener {
    // Counts only Interval reports about Timer1 and ignores every other property and control.
    void PropertyChanged(ControlId id, Prop prop) override {
        count += id.name == Ctl::Timer1 && prop == Prop::Interval ? 1 : 0;
    }
    int count = 0;
};

// The listener is attached only after the first game and its two ticks, so the count covers just
// the second NewGame.
TEST(ClockTest, NewGameWhileTheClockRunsStartsItsSecondAfresh) {
    // 1000 over 1000 changes no value, yet the view must restart its countdown; so also when the
    // number names no problem and the clock simply runs from zero.
    for (const std::string& number : {std::string("1"), testing::kNoSuchProblemText}) {
        StartedGame g;
        g.NewGame(number);
        g.Ticks(2);
        IntervalWrites writes;
        g.form.SetListener(&writes);
        g.NewGame(number);
        EXPECT_EQ(writes.count, 1) << number;
        EXPECT_EQ(g.form.Timer1.Interval(), 1000);
    }
}

// Numbers with no problem, and text that is no number: readouts and clock reset, board untouched.
struct NoProblemText {
    // Serves as the test name, so it must be a valid identifier; text is what gets typed into the
    // number box.
    const char* name;
    std::string text;
};

// The name alone: the text may be ten thousand characters long or not UTF-8 at all.
void PrintTo(const NoProblemText& c, std::ostream* out) {
    *out << c.name;
}

class NoProblemTest : public ::testing::TestWithParam<NoProblemText> {};

// Builds a played state first: one miss, one right placement and 30 seconds. This makes every
// reset below visible.
TEST_P(NoProblemTest, ResetsReadoutsAndLeavesTheBoard) {
    StartedGame g;
    g.NewGame("1");
    g.Choose(2);
    g.ClickCell(2);  // a miss: cell 2 wants palette number 6
    g.Choose(5);
    g.ClickCell(2);  // right
    g.Ticks(30);
    // Snapshot of the cell colours, so the check can show that the reset leaves the board as it
    // was.
    std::array<Colour, kCellCount> before{};
    for (int i = 0; i < kCellCount; ++i) {
        before[i] = g.form.Picture1[i].BackColor();
    }
    g.NewGame(GetParam().text);
    EXPECT_EQ(g.form.MissCount, 0);
    EXPECT_EQ(g.form.Text2.Text(), "0");
    EXPECT_EQ(g.form.Label3.Caption(), "お手つきは１０回までです。");
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 0");
    EXPECT_EQ(g.form.Timer1.Interval(), 1000);
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(g.form.Picture1[i].BackColor(), before[i]) << i;
        EXPECT_FALSE(g.form.Picture3[i].Visible());
    }
    // Two ticks after the reset read 2 seconds, so the clock restarted from zero and is running.
    g.Ticks(2);
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 2");
}

// Covers numbers outside the book, non-integers, empty and non-numeric text, an overflowing
// exponent, an overlong number and malformed UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, NoProblemTest,
    ::testing::Values(NoProblemText{"AfterTheLast", testing::kNoSuchProblemText},
                      NoProblemText{"Zero", "0"}, NoProblemText{"MinusOne", "-1"},
                      NoProblemText{"Fraction", "1.5"}, NoProblemText{"Hundred", "100"},
                      NoProblemText{"Empty", ""}, NoProblemText{"Letters", "abc"},
                      NoProblemText{"Overflowing", "1e999"},
                      NoProblemText{"TenThousandNines", std::string(10000, '9')},
                      NoProblemText{"BrokenUtf8", std::string("\xc3\x28", 2)}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The misses start again from nothing, so a board the tenth miss ended takes placements again.
TEST(NoProblemTest, ABoardEndedByTheTenthMissIsPlayedOn) {
    const puzzle::Problem& p = testing::ProblemOf(1);
    StartedGame g;
    g.NewGame("1");
    int cell = 0;
    // Finds the first cell that problem 1 leaves empty.
    while (p.givens[cell] != 0) {
        ++cell;
    }
    const int right = p.solution[cell] - 1;
    // (right + 1) % 9 always picks a different slot within 0..8. For example, a right slot of 8
    // gives slot 0.
    g.Choose((right + 1) % 9);
    for (int n = 0; n < 10; ++n) {
        g.ClickCell(cell);
    }
    // The tenth miss has stopped the clock, so the board no longer takes placements.
    ASSERT_EQ(g.form.Timer1.Interval(), 0);
    // Typing a number taken here as naming no problem resets the misses and the clock. It lays out
    // nothing, so the board from problem 1 stays in play.
    g.NewGame("3");
    g.Choose(right);
    g.ClickCell(cell);
    EXPECT_EQ(g.form.MissCount, 0);
    // A right placement paints the cell in the chosen slot's colour.
    EXPECT_EQ(g.form.Picture1[cell].BackColor(), g.form.Picture2[right].BackColor());
    EXPECT_EQ(g.form.Label3.Caption(), "お手つきは１０回までです。");
    EXPECT_EQ(g.form.Timer1.Interval(), 1000);
}

// Even with no board laid out, the readouts reset and the clock starts from zero, while the
// overlays keep covering the cells.
TEST(NoProblemTest, BeforeAnyGameTheBoardStaysCovered) {
    StartedGame g;
    g.NewGame(testing::kNoSuchProblemText);
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_TRUE(g.form.Picture3[i].Visible());
        EXPECT_TRUE(IsSystemColour(g.form.Picture1[i].BackColor()));
    }
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 0");
}

// Slot 9 is the selection display. Changing the problem reloads slots 0..8 from the new glyph set,
// but slot 9 and SelectedSlot keep the earlier choice from set 0.
TEST(NewGameTest, ChangeOfProblemKeepsTheSelectionDisplay) {
    StartedGame g;
    g.NewGame("1");
    g.Choose(4);
    const PictureRef chosen = g.form.Picture2[9].Picture();
    EXPECT_EQ(chosen, PictureRef::Glyph(0, 4));
    g.NewGame("2");
    EXPECT_EQ(g.form.Picture2[4].Picture(), PictureRef::Glyph(1, 4));
    EXPECT_EQ(g.form.Picture2[9].Picture(), chosen);
    EXPECT_EQ(g.form.Picture2[9].BackColor(), layout::kPaletteColours[4]);
    EXPECT_EQ(g.form.SelectedSlot, 4);
}

// Each spelling must lay out problem 1. Cell 0 is one of its givens, with answer slot 3, so its
// colour shows that the problem was laid out.
TEST(NewGameTest, ReadsTheNumberInItsUsualSpellings) {
    for (const char* text : {"1", "01", "1.0", " 1 ", "+1", "１", "1e0"}) {
        StartedGame g;
        g.NewGame(text);
        EXPECT_EQ(g.form.Picture1[0].BackColor(), layout::kPaletteColours[3]) << text;
    }
    StartedGame g;
    // A full-width digit two selects problem 2, which shows up as slot 0 drawing from glyph set 1.
    g.NewGame("２");
    EXPECT_EQ(g.form.Picture2[0].Picture(), PictureRef::Glyph(1, 0));
}

}  // namespace
}  // namespace jikaban
