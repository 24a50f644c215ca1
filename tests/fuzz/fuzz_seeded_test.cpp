// A million events from fixed seeds through the event driver, and proof that its checks bite.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "event_driver.h"

namespace jikaban::fuzz {
namespace {

struct SeededRun {
    std::uint64_t seed;
    std::uint64_t events;
};

void PrintTo(const SeededRun& run, std::ostream* out) {
    *out << "seed " << run.seed << ", " << run.events << " events";
}

class SeededEventsTest : public ::testing::TestWithParam<SeededRun> {};

TEST_P(SeededEventsTest, EveryRuleHoldsAfterEveryEvent) {
    const SeededRun run = GetParam();
    std::mt19937_64 random(run.seed);
    EventDriver driver;
    std::vector<std::uint8_t> bytes(1 << 16);
    while (driver.Events() < run.events) {
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        ByteReader in(bytes);
        while (!in.Empty() && driver.Events() < run.events) {
            const std::optional<std::string> fault = driver.Step(in);
            ASSERT_FALSE(fault) << "seed " << run.seed << ", event " << driver.Events() << " ("
                                << driver.LastAction() << "): " << *fault;
        }
    }
    // A run that never finished a game either way would not have tested the ends of a game.
    EXPECT_GT(driver.GamesWon(), 0u);
    EXPECT_GT(driver.GamesLost(), 0u);
    RecordProperty("events", std::to_string(driver.Events()));
    RecordProperty("ticks", std::to_string(driver.Ticks()));
    RecordProperty("won", std::to_string(driver.GamesWon()));
    RecordProperty("lost", std::to_string(driver.GamesLost()));
}

// Four seeds of a quarter million events each: a million events in all.
INSTANTIATE_TEST_SUITE_P(Seeds, SeededEventsTest,
                         ::testing::Values(SeededRun{1, 250'000}, SeededRun{20260101, 250'000},
                                           SeededRun{0x5EED5EED, 250'000},
                                           SeededRun{0xFFFFFFFFFFFFFFFF, 250'000}),
                         [](const auto& tested) {
                             return "Seed" + std::to_string(tested.param.seed);
                         });

// Each rule the driver checks, broken by hand on a game in progress, must be reported.
TEST(EventDriverTest, ReportsEveryBrokenRule) {
    struct Case {
        const char* rule;
        void (*breakIt)(Form1&);
    };
    const Case cases[] = {
        {"palette colour", [](Form1& f) { f.Picture2[4].SetBackColor(0x00123456); }},
        {"selection colour", [](Form1& f) { f.Picture2[9].SetBackColor(0x00123456); }},
        {"miss count range", [](Form1& f) { f.MissCount = 11; }},
        {"miss box", [](Form1& f) { f.Text2.SetText("00"); }},
        {"cell colour", [](Form1& f) { f.Picture1[40].SetBackColor(0x00123456); }},
        {"cell picture", [](Form1& f) { f.Picture1[2].SetPicture(PictureRef::Decoration()); }},
        {"overlay visibility", [](Form1& f) { f.Picture3[80].SetVisible(true); }},
        {"clock stopped", [](Form1& f) { f.Timer1.SetInterval(0); }},
        {"clock value", [](Form1& f) { f.ElapsedSeconds = -2; }},
        {"time text", [](Form1& f) { f.TimeText = " 0: 0:60"; }},
        {"time box", [](Form1& f) { f.Text3.SetText(""); }},
    };
    for (const Case& c : cases) {
        EventDriver driver;
        // Start problem 1 through the driver's own events, so its expectations follow.
        const std::uint8_t newGame[] = {14, 0};
        ByteReader in(newGame);
        ASSERT_FALSE(driver.Step(in));
        ASSERT_TRUE(driver.Form().Timer1.Running());
        ASSERT_FALSE(driver.Check()) << c.rule;
        c.breakIt(driver.Form());
        EXPECT_TRUE(driver.Check()) << c.rule;
    }
}

// Each rule of the aids, broken in a copy of the player's state after a few of the driver's own
// events, must be reported, and for that rule. Whether the board has ended, and which cells are
// veiled, the aids read off the form itself, so only a fault in that reading can break them.
TEST(EventDriverTest, ReportsEveryBrokenAidsRule) {
    struct Case {
        const char* report;
        std::vector<std::uint8_t> events;
        void (*breakIt)(aids::PlayerState&);
    };
    const std::vector<std::uint8_t> newGame = {14, 0};          // problem 1, whose cell 0 is given
    const std::vector<std::uint8_t> placed = {14, 0, 9, 1, 0};  // slot 5's kanji in cell 2
    const std::vector<std::uint8_t> twoMisses = {14, 0, 8, 1, 0, 8, 1, 0};  // on given cell 0
    const Case cases[] = {
        {"cursor is off the board", newGame, [](aids::PlayerState& p) { p.cursor = kCellCount; }},
        {"not empty", newGame, [](aids::PlayerState& p) { p.notes[0] = 1; }},
        {"just placed", placed, [](aids::PlayerState& p) { p.notes[3] |= 1u << 5; }},
        {"on a board that gives it", placed, [](aids::PlayerState& p) { p.given.flip(2); }},
        {"with no miss", newGame,
         [](aids::PlayerState& p) {
             p.flashCell = 2;
             p.flashStartMs = 0;
         }},
        {"ms after the last", twoMisses, [](aids::PlayerState& p) { ++*p.flashStartMs; }},
    };
    for (const Case& c : cases) {
        EventDriver driver;
        ByteReader in(c.events);
        ASSERT_FALSE(driver.Run(in)) << c.report;
        aids::PlayerState player = driver.PlayerAids().Player();
        ASSERT_FALSE(driver.CheckAids(player)) << c.report;
        c.breakIt(player);
        const std::optional<std::string> fault = driver.CheckAids(player);
        ASSERT_TRUE(fault) << c.report;
        EXPECT_NE(fault->find(c.report), std::string::npos) << c.report << ": " << *fault;
    }
}

}  // namespace
}  // namespace jikaban::fuzz
