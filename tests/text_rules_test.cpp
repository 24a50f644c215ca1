// The clock text, the reading of the problem number and the buttons' number format.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "play/text_rules.h"

namespace jikaban::play {
namespace {

TEST(FormatElapsedTest, WritesEachPartUnpaddedWithSignOrSpace) {
    const std::pair<int, const char*> cases[] = {
        {-1, "-1:-1:-1"},   {0, " 0: 0: 0"},     {1, " 0: 0: 1"},      {59, " 0: 0: 59"},
        {60, " 0: 1: 0"},   {75, " 0: 1: 15"},   {3599, " 0: 59: 59"}, {3600, " 1: 0: 0"},
        {3725, " 1: 2: 5"}, {32767, " 9: 6: 7"}, {-61, "-1:-2:-1"},    {-3601, "-2:-1:-1"},
    };
    for (const auto& [s, text] : cases) {
        EXPECT_EQ(FormatElapsed(s), text) << s;
    }
}

TEST(ReadProblemNumberTest, ReadsDecimalNumeralsAndRejectsTheRest) {
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"1", 1.0},
        {"01", 1.0},
        {"1.0", 1.0},
        {" 1 ", 1.0},
        {"+1", 1.0},
        {"-2", -2.0},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e2", 100.0},
        {"1E20", 1e20},
        {"２", 2.0},
        {"　１　", 1.0},     // full-width digit between ideographic spaces
        {"－１．５", -1.5},  // full-width sign and point
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
        {std::string(10000, '1'), std::nullopt},  // beyond a double
        {std::string("\xff\xfe\x31", 3), std::nullopt},
        {std::string("\xe3\x80", 2), std::nullopt},  // truncated UTF-8
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadProblemNumber(text), expected) << '"' << text.substr(0, 20) << '"';
    }
}

TEST(ReadProblemNumberTest, ReadsALongButFiniteNumeral) {
    EXPECT_EQ(ReadProblemNumber(std::string(9999, '0') + "2"), 2.0);
}

TEST(FormatGeneralTest, IntegersPlainFractionsToFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {1, "1"},
        {2, "2"},
        {100, "100"},
        {-5, "-5"},
        {3.5, "3.5"},
        {1.5, "1.5"},
        {0.1 + 1, "1.1"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e20, "1E+20"},
        {-1e20, "-1E+20"},
        {1e-20, "1E-20"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatGeneral(value), text) << value;
    }
}

}  // namespace
}  // namespace jikaban::play
