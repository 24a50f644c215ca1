// When the clock's ticks fall due: whole intervals from the start on a monotonic clock, none lost
// when the event loop stalls, a restart counting afresh, and a hold counting nothing.
#include <gtest/gtest.h>

#include <chrono>

#include "window/tick_schedule.h"

namespace jikaban {
namespace {

using std::chrono::milliseconds;

TickSchedule::TimePoint At(int ms) {
    return TickSchedule::TimePoint(milliseconds(ms));
}

// Every tick due at a moment, as a fired timer delivers them.
int Drain(TickSchedule& s, int ms) {
    int n = 0;
    while (s.TakeDue(At(ms))) {
        ++n;
    }
    return n;
}

TEST(TickScheduleTest, TicksFallDueAtTheStartPlusWholeIntervals) {
    // Started at 500 ms with a 1000 ms interval; the timer fires at these moments.
    struct Step {
        int now;
        int due;
        int untilNext;
    };
    const Step steps[] = {
        {500, 0, 1000},  {1499, 0, 1},
        {1500, 1, 1000}, {2730, 1, 770},  // late by 230 ms: the next is still due at 3500, not 3730
        {3500, 1, 1000}, {9100, 5, 400},  // a stall of 5.6 s: five missed ticks, none lost
        {9499, 0, 1},    {9500, 1, 1000},
    };
    TickSchedule s;
    s.Start(milliseconds(1000), At(500));
    for (const Step& step : steps) {
        EXPECT_EQ(Drain(s, step.now), step.due) << "at " << step.now;
        EXPECT_EQ(s.UntilNext(At(step.now)), milliseconds(step.untilNext)) << "at " << step.now;
    }
}

TEST(TickScheduleTest, StartCountsAfreshAndStopEndsTheTicks) {
    TickSchedule s;
    EXPECT_FALSE(s.Running());
    s.Start(milliseconds(1000), At(0));
    EXPECT_EQ(Drain(s, 600), 0);
    s.Start(milliseconds(1000), At(600));  // the same interval again: a whole second from now
    EXPECT_EQ(Drain(s, 1000), 0);
    EXPECT_EQ(Drain(s, 1599), 0);
    EXPECT_EQ(Drain(s, 1600), 1);
    s.Stop();
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(Drain(s, 100000), 0);
    EXPECT_EQ(s.UntilNext(At(100000)), milliseconds(0));
}

TEST(TickScheduleTest, AHoldCountsNoneOfItsTimeAndKeepsThePartOfTheSecondPlayed) {
    TickSchedule s;
    s.Start(milliseconds(1000), At(0));
    EXPECT_EQ(Drain(s, 1000), 1);
    s.Hold(At(1300));  // 300 ms of the second tick's interval played
    EXPECT_TRUE(s.Held());
    EXPECT_EQ(Drain(s, 60000), 0);
    EXPECT_EQ(s.UntilNext(At(60000)), milliseconds(0));
    s.Hold(At(60000));  // held again while held: the hold still began at 1300
    s.Release(At(61300));
    EXPECT_FALSE(s.Held());
    EXPECT_EQ(s.UntilNext(At(61300)), milliseconds(700));
    EXPECT_EQ(Drain(s, 61999), 0);
    EXPECT_EQ(Drain(s, 62000), 1);
    s.Release(At(70000));  // not held: nothing moves
    EXPECT_EQ(Drain(s, 63000), 1);
}

TEST(TickScheduleTest, AStartDuringAHoldCountsAWholeIntervalFromTheRelease) {
    TickSchedule s;
    s.Start(milliseconds(1000), At(0));
    s.Hold(At(500));
    s.Start(milliseconds(1000), At(2000));
    EXPECT_EQ(Drain(s, 5000), 0);
    s.Release(At(8000));
    EXPECT_EQ(Drain(s, 8999), 0);
    EXPECT_EQ(Drain(s, 9000), 1);
}

}  // namespace
}  // namespace jikaban
