// When the clock's ticks fall due: whole intervals from the start on a monotonic clock, none lost
// when the event loop stalls, and a restart counting afresh.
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

}  // namespace
}  // namespace jikaban
