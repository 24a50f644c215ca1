// Playing a problem: choosing, placing, misses up to ten, completion, the answer view and the
// problem-number buttons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game_fixture.h"

namespace jikaban {
namespace {

using testing::FirstEmpty;
using testing::FirstGiven;
using testing::ProblemOf;
using testing::StartedGame;

// The palette colours never change, whatever happens.
void ExpectPaletteUnchanged(const Form1& f) {
    // Only the nine palette slots are checked; slot 9, the selection display, does change.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(f.Picture2[k].BackColor(), layout::kPaletteColours[k]) << k;
    }
}

class WholeGameTest : public ::testing::TestWithParam<int> {};

// 75 ticks are 1 min 15 s, which appears in the completion message in the clock's own format.
// Completion stops the clock, clears the readout and beeps once.
TEST_P(WholeGameTest, PlayedToCompletionShowsTheTime) {
    const int number = GetParam();
    const puzzle::Problem& p = ProblemOf(number);
    StartedGame g;
    g.NewGame(std::to_string(number));
    g.Ticks(75);
    g.SolveAll(p);
    const Form1& f = g.form;
    EXPECT_EQ(f.Label3.Caption(), "正解です。時間は 0: 1: 15でした。");
    EXPECT_EQ(f.MissCount, 0);
    EXPECT_EQ(f.EmptyCount, 0);
    EXPECT_EQ(f.Timer1.Interval(), 0);
    EXPECT_EQ(f.Text3.Text(), "");
    EXPECT_EQ(f.Text2.Text(), "0");
    EXPECT_EQ(g.beeper.count, 1);
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_EQ(f.Picture1[i].BackColor(), layout::kPaletteColours[p.solution[i] - 1]);
        // Problems 1 and 2 draw from glyph sets 0 and 1, hence number - 1.
        EXPECT_EQ(f.Picture1[i].Picture(), PictureRef::Glyph(number - 1, p.solution[i] - 1));
    }
    ExpectPaletteUnchanged(f);
}

TEST_P(WholeGameTest, AFinishedBoardRepeatsItsMessageOnLaterClicks) {
    const int number = GetParam();
    StartedGame g;
    g.NewGame(std::to_string(number));
    // 3725 seconds is 1 h 2 min 5 s, which the message must still show after the ten later ticks.
    g.Ticks(3725);
    g.SolveAll(ProblemOf(number));
    g.Ticks(10);  // the clock has stopped
    g.ClickCell(40);
    EXPECT_EQ(g.form.Label3.Caption(), "正解です。時間は 1: 2: 5でした。");
    EXPECT_EQ(g.form.MissCount, 1);    // a click on a filled cell is a miss
    EXPECT_EQ(g.beeper.count, 1 + 2);  // the miss's beep and the message's
    EXPECT_EQ(g.form.Text3.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Problems, WholeGameTest, ::testing::Values(1, 2), [](const auto& tested) {
    return "Problem" + std::to_string(tested.param);
});

// Cell 2 of problem 1 wants palette slot 5 (number 6). A wrong slot counts a miss and beeps but
// leaves the cell empty; the right slot paints it with no further miss or beep.
TEST(PlacementTest, RightChoicePaintsTheCellAndWrongOneIsAMiss) {
    StartedGame g;
    g.NewGame("1");
    const int cell = 2;  // wants palette number 6
    g.Choose(0);
    g.ClickCell(cell);
    EXPECT_EQ(g.form.MissCount, 1);
    EXPECT_EQ(g.form.Text2.Text(), "1");
    EXPECT_EQ(g.beeper.count, 1);
    EXPECT_EQ(g.form.Picture1[cell].BackColor(), EmptyCellColour);
    g.Choose(5);
    g.ClickCell(cell);
    EXPECT_EQ(g.form.MissCount, 1);
    EXPECT_EQ(g.form.Picture1[cell].BackColor(), layout::kPaletteColours[5]);
    EXPECT_EQ(g.form.Picture1[cell].Picture(), PictureRef::Glyph(0, 5));
    EXPECT_EQ(g.beeper.count, 1);
}

// Ten misses end the game whichever way they are made.
enum class MissKind { WrongKanji, GivenCell, FilledCell, NoChoiceYet };

// Indexes by the enum's value, so the names must stay in the enum's declaration order.
const char* NameOf(MissKind kind) {
    constexpr const char* kNames[] = {"WrongKanji", "GivenCell", "FilledCell", "NoChoiceYet"};
    return kNames[static_cast<int>(kind)];
}

// Lets gtest print the parameter by name in failure messages.
void PrintTo(MissKind kind, std::ostream* out) {
    *out << NameOf(kind);
}

class TenMissesTest : public ::testing::TestWithParam<MissKind> {};

// Ten misses of any one kind must end the game. After that, a cell click only brings back the
// stopped time.
TEST_P(TenMissesTest, EndTheGameAndLaterClicksOnlyRestoreTheTime) {
    const puzzle::Problem& p = puzzle::kProblem1;
    StartedGame g;
    g.NewGame("1");
    const int empty = FirstEmpty(p);
    int target = empty;
    switch (GetParam()) {
        case MissKind::WrongKanji:
            // Solution values are 1..9, so value % 9 picks the slot after the right one, value -
            // 1. For example, 6 gives slot 6 against right slot 5, and 9 gives slot 0 against 8.
            g.Choose(p.solution[empty] % 9);  // any other slot
            break;
        case MissKind::GivenCell:
            // Even the right kanji counts as a miss when placed on a given cell.
            target = FirstGiven(p);
            g.Choose(p.solution[target] - 1);
            break;
        case MissKind::FilledCell:
            // Filling the cell correctly first makes every later click on it a miss.
            g.Choose(p.solution[empty] - 1);
            g.ClickCell(empty);
            ASSERT_EQ(g.form.MissCount, 0);
            break;
        case MissKind::NoChoiceYet:
            break;  // the selection display still has its starting colour
    }
    // These 12 seconds are the time that comes back after the game has ended.
    g.Ticks(12);
    for (int n = 1; n <= 9; ++n) {
        g.ClickCell(target);
        EXPECT_EQ(g.form.Text2.Text(), std::to_string(n));
    }
    EXPECT_EQ(g.form.Timer1.Interval(), 1000);
    // The tenth miss stops the clock, clears its readout and shows the ten-miss message. That
    // makes ten beeps in all, one per miss.
    g.ClickCell(target);
    EXPECT_EQ(g.form.MissCount, 10);
    EXPECT_EQ(g.form.Text2.Text(), "10");
    EXPECT_EQ(g.form.Label3.Caption(), "お手つきを１０回したのでやり直しです。");
    EXPECT_EQ(g.form.Timer1.Interval(), 0);
    EXPECT_EQ(g.form.Text3.Text(), "");
    EXPECT_EQ(g.beeper.count, 10);

    // Now even the right kanji on an empty cell changes nothing but the readouts.
    const int other = FirstEmpty(p, empty + 1);
    g.Choose(p.solution[other] - 1);
    g.ClickCell(other);
    EXPECT_EQ(g.form.Picture1[other].BackColor(), EmptyCellColour);
    // The readout shows the 12 seconds counted before the game ended, with no placement, miss or
    // beep.
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 12");
    EXPECT_EQ(g.form.MissCount, 10);
    EXPECT_EQ(g.beeper.count, 10);
    ExpectPaletteUnchanged(g.form);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TenMissesTest,
                         ::testing::Values(MissKind::WrongKanji, MissKind::GivenCell,
                                           MissKind::FilledCell, MissKind::NoChoiceYet),
                         [](const auto& tested) { return std::string(NameOf(tested.param)); });

// Problem 2 is solved at zero seconds, and then ten misses on given cell 0 still leave the
// completion message in place rather than the ten-miss one.
TEST(PlacementTest, TheTenthMissOnAFinishedBoardGivesWayToTheCompletionMessage) {
    StartedGame g;
    g.NewGame("2");
    g.SolveAll(ProblemOf(2));
    for (int n = 0; n < 10; ++n) {
        g.ClickCell(0);
    }
    EXPECT_EQ(g.form.MissCount, 10);
    EXPECT_EQ(g.form.Label3.Caption(), "正解です。時間は 0: 0: 0でした。");
}

// Pressing on a slot records it as SelectedSlot, but only a full click copies it into the
// selection display. The placement follows the display, so it is still right.
TEST(PlacementTest, PressOnOneSlotReleasedElsewhereStillPlacesTheRightKanji) {
    const puzzle::Problem& p = puzzle::kProblem1;
    StartedGame g;
    g.NewGame("1");
    const int cell = FirstEmpty(p);
    const int right = p.solution[cell] - 1;
    const int wrong = (right + 1) % 9;
    g.Choose(right);
    // Press on another slot and let go outside it: MouseDown without Click.
    const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture2, wrong));
    // The offset of 300 falls inside the slot's 615-unit square.
    g.form.PointerPress(r.left + 300, r.top + 300);
    g.form.PointerRelease(9000, 9000);
    EXPECT_EQ(g.form.SelectedSlot, wrong);
    EXPECT_EQ(g.form.Picture2[9].BackColor(), layout::kPaletteColours[right]);
    g.ClickCell(cell);
    EXPECT_EQ(g.form.MissCount, 0);
    EXPECT_EQ(g.form.Picture1[cell].BackColor(), layout::kPaletteColours[right]);
    EXPECT_EQ(g.form.Picture1[cell].Picture(), PictureRef::Glyph(0, right));
}

// Clicking slot 9 selects it while its colour and glyph stay those of slot 3.
TEST(PlacementTest, ClickOnTheSelectionDisplayCopiesItOntoItself) {
    StartedGame g;
    g.NewGame("1");
    g.Choose(3);
    g.Choose(9);
    EXPECT_EQ(g.form.SelectedSlot, 9);
    EXPECT_EQ(g.form.Picture2[9].BackColor(), layout::kPaletteColours[3]);
    EXPECT_EQ(g.form.Picture2[9].Picture(), PictureRef::Glyph(0, 3));
}

// Events that name no cell or slot, as a faulty input path might raise them: nothing happens,
// and in particular no write lands in the palette that lies past the board's last cell.
TEST(PlacementTest, EventsForMembersPastTheArraysChangeNothing) {
    StartedGame g;
    g.NewGame("1");
    g.Choose(0);
    // Raising events directly skips the pointer rules, so an index one past the last cell, or slot
    // 10, reaches the handlers.
    g.form.Events().Raise(IdOf(Ctl::Picture1, kCellCount), Event::Click);
    g.form.Events().Raise(IdOf(Ctl::Picture2, 10), Event::MouseDown);
    g.form.Events().Raise(IdOf(Ctl::Picture2, 10), Event::Click);
    EXPECT_EQ(g.form.MissCount, 0);
    EXPECT_EQ(g.beeper.count, 0);
    EXPECT_EQ(g.form.SelectedSlot, 0);
    EXPECT_EQ(g.form.Picture2[9].BackColor(), layout::kPaletteColours[0]);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(g.form.Picture2[k].BackColor(), layout::kPaletteColours[k]) << k;
    }
}

// Runs once with no new game at all (the empty string) and once after a number with no problem.
TEST(PlacementTest, NoCompletionForABoardNoGameLaidOut) {
    for (const std::string& before : {std::string(), testing::kNoSuchProblemText}) {
        StartedGame g;
        if (!before.empty()) {
            g.NewGame(before);
        }
        g.ClickAt({Ctl::Command2, 0});  // hides the empty overlays
        g.ClickCell(10);
        EXPECT_EQ(g.form.MissCount, 1) << before;
        EXPECT_EQ(g.form.Text2.Text(), "1");
        EXPECT_EQ(g.beeper.count, 1);
        // Checks that the caption holds no part of the completion message.
        EXPECT_EQ(g.form.Label3.Caption().find("正解"), std::string::npos);
        EXPECT_TRUE(IsSystemColour(g.form.Picture1[10].BackColor()));
    }
}

// Only overlay 1 decides: if it is visible, the button hides all overlays, and otherwise it shows
// them all.
TEST(AnswerViewTest, SecondCellOverlayDecidesShowOrHide) {
    StartedGame g;
    g.NewGame("1");
    g.ClickAt({Ctl::Command2, 0});
    for (const auto& o : g.form.Picture3) {
        EXPECT_TRUE(o.Visible());
    }
    g.ClickAt({Ctl::Command2, 0});
    for (const auto& o : g.form.Picture3) {
        EXPECT_FALSE(o.Visible());
    }
    g.form.Picture3[1].SetVisible(true);
    g.ClickAt({Ctl::Command2, 0});
    for (const auto& o : g.form.Picture3) {
        EXPECT_FALSE(o.Visible());
    }
}

// While the answer is shown, even a right placement neither paints the cell nor counts as a miss,
// yet the clock keeps running.
TEST(AnswerViewTest, ShownAnswerPausesPlayButNotTheClock) {
    const puzzle::Problem& p = puzzle::kProblem1;
    StartedGame g;
    g.NewGame("1");
    g.ClickAt({Ctl::Command2, 0});
    const int cell = FirstEmpty(p);
    g.Choose(p.solution[cell] - 1);
    g.ClickCell(cell);
    EXPECT_EQ(g.form.Picture1[cell].BackColor(), EmptyCellColour);
    EXPECT_EQ(g.form.MissCount, 0);
    g.Ticks(3);
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 3");
}

// Up adds 1 below 100 and gives 100 from there on; down subtracts 1 above 1 and gives 1 otherwise.
// Text that is not a number, or that overflows, becomes 1. At 1e20 a step of 1 is lost, and the
// result is written as 1E+20.
TEST(ProblemNumberTest, StepsAndClamps) {
    struct Case {
        const char* text;
        const char* up;
        const char* down;
    };
    const Case cases[] = {
        {"1", "2", "1"},          {"2", "3", "1"},       {"99", "100", "98"},
        {"100", "100", "99"},     {"250", "100", "249"}, {"0", "1", "1"},
        {"-5", "-4", "1"},        {"2.5", "3.5", "1.5"}, {"1.5", "2.5", "0.5"},
        {"abc", "1", "1"},        {"", "1", "1"},        {"1e20", "100", "1E+20"},
        {"-1e20", "-1E+20", "1"}, {"0.1", "1.1", "1"},   {" ２ ", "3", "1"},
        {"1e999", "1", "1"},
    };
    for (const Case& c : cases) {
        StartedGame g;
        g.form.Text1.SetText(c.text);
        g.ClickAt({Ctl::Command3, 0});
        EXPECT_EQ(g.form.Text1.Text(), c.up) << c.text;
        g.form.Text1.SetText(c.text);
        g.ClickAt({Ctl::Command4, 0});
        EXPECT_EQ(g.form.Text1.Text(), c.down) << c.text;
    }
}

// Repeated steps from 0.1 still read exactly 5.1, and 100.000000000001 steps down to
// 99.000000000001.
TEST(ProblemNumberTest, SmallStepsKeepFifteenDigits) {
    StartedGame g;
    g.form.Text1.SetText("0.1");
    for (int i = 0; i < 5; ++i) {
        g.ClickAt({Ctl::Command3, 0});
    }
    EXPECT_EQ(g.form.Text1.Text(), "5.1");
    g.form.Text1.SetText("100.000000000001");
    g.ClickAt({Ctl::Command4, 0});
    EXPECT_EQ(g.form.Text1.Text(), "99.000000000001");
}

// The number buttons only change the number box.
TEST(ProblemNumberTest, ButtonsTouchNeitherClockNorBoard) {
    StartedGame g;
    g.NewGame("1");
    g.Ticks(4);
    g.ClickAt({Ctl::Command3, 0});
    g.ClickAt({Ctl::Command4, 0});
    EXPECT_EQ(g.form.Text3.Text(), " 0: 0: 4");
    EXPECT_EQ(g.form.Text2.Text(), "0");
    EXPECT_EQ(g.form.Timer1.Interval(), 1000);
}

}  // namespace
}  // namespace jikaban
