// The fuzzer's committed seeds still spell the games they are named for, and keep every rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "event_driver.h"
#include "puzzle/problems.h"

namespace jikaban::fuzz {
namespace {

std::vector<std::uint8_t> ReadSeed(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A change to the driver's encoding leaves the seeds valid input that no longer reaches the
// end of a game: the endings catch that.
TEST(SeedCorpusTest, EverySeedEndsAsItsNameSays) {
    struct Case {
        std::string name;
        std::uint64_t won;
        std::uint64_t lost;
        bool notesLeft;
    };
    std::vector<Case> cases = {
        {"lost_by_ten_misses", 0, 1, false},
        {"notes", 0, 0, true},
    };
    for (int number = 1; number <= puzzle::kProblemCount; ++number) {
        cases.push_back({"won_problem" + std::to_string(number), 1, 0, false});
    }
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> seed =
            ReadSeed(std::filesystem::path(JIKABAN_FUZZ_SEEDS) / c.name);
        ASSERT_FALSE(seed.empty()) << c.name;
        EventDriver driver;
        ByteReader in(seed);
        const std::optional<std::string> fault = driver.Run(in);
        ASSERT_FALSE(fault) << c.name << ", event " << driver.Events() << " ("
                            << driver.LastAction() << "): " << *fault;
        EXPECT_EQ(driver.GamesWon(), c.won) << c.name;
        EXPECT_EQ(driver.GamesLost(), c.lost) << c.name;
        const auto& notes = driver.PlayerAids().Player().notes;
        EXPECT_EQ(std::any_of(notes.begin(), notes.end(), [](aids::SlotSet n) { return n != 0; }),
                  c.notesLeft)
            << c.name;
    }
}

// Whatever else is put in the corpus directory is valid input too.
TEST(SeedCorpusTest, EveryFileInTheCorpusKeepsEveryRule) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(JIKABAN_FUZZ_SEEDS)) {
        const std::vector<std::uint8_t> seed = ReadSeed(entry.path());
        EventDriver driver;
        ByteReader in(seed);
        const std::optional<std::string> fault = driver.Run(in);
        EXPECT_FALSE(fault) << entry.path() << ", event " << driver.Events() << ": "
                            << fault.value_or("");
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace jikaban::fuzz
