// The clock left running for days: it holds at its largest value and the result still reads it.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace jikaban {
namespace {

using testing::StartedGame;

class ClockForDaysTest : public ::testing::TestWithParam<int> {};

TEST_P(ClockForDaysTest, HoldsAtNineHoursAndSolvingStillReportsIt) {
    const int number = GetParam();
    StartedGame g;
    g.NewGame(std::to_string(number));
    // Ten million seconds is nearly four months; every tick must leave a time the clock can show.
    constexpr int kTicks = 10'000'000;
    int previous = g.form.ElapsedSeconds;
    for (int i = 0; i < kTicks; ++i) {
        g.form.Tick();
        ASSERT_GE(g.form.ElapsedSeconds, previous) << "after " << i + 1 << " ticks";
        previous = g.form.ElapsedSeconds;
    }
    EXPECT_EQ(g.form.ElapsedSeconds, 32767);
    EXPECT_EQ(g.form.Text3.Text(), " 9: 6: 7");
    EXPECT_TRUE(g.form.Timer1.Running());

    g.SolveAll(testing::ProblemOf(number));
    EXPECT_EQ(g.form.Label3.Caption(), "正解です。時間は 9: 6: 7でした。");
    EXPECT_FALSE(g.form.Timer1.Running());
    EXPECT_EQ(g.form.MissCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Problems, ClockForDaysTest, ::testing::Values(1, 2),
                         [](const auto& tested) {
                             return "Problem" + std::to_string(tested.param);
                         });

}  // namespace
}  // namespace jikaban
