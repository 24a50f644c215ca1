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
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadProblemNumber(text), expected) << '"' << text.substr(0, 20) << '"';
    }
}

TEST(ReadProblemNumberTest, ReadsLineBreaksAndControlCharactersAsSpaces) {
    // What a paste brings along: the line's end, a NUL, tabs; around the numeral they read as
    // spaces do, inside it they split it as a space does.
    const std::string nul(1, '\0');
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"2\n", 2.0},
        {"\n2", 2.0},
        {"2\r\n", 2.0},
        {"2" + nul, 2.0},
        {nul + nul + "2", 2.0},
        {"\t2\t", 2.0},
        {"\v\f2\x1f\x7f", 2.0},
        {"\u00852\u009f", 2.0},  // NEL and the last C1 control
        {"\u20282\u2029", 2.0},  // line and paragraph separators
        {"\n　２\n", 2.0},       // with the full-width forms
        {"1\n2", std::nullopt},
        {"1" + nul + "2", std::nullopt},
        {"\n", std::nullopt},
        {"2\xc2", std::nullopt},    // a truncated sequence is no control
        {"2\u00a0", std::nullopt},  // a no-break space is not a control
    };
    for (const auto& [text, expected] : cases) {
        std::string shown;
        for (char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                shown += '^';
                shown += std::to_string(c);
            } else {
                shown += c;
            }
        }
        EXPECT_EQ(ReadProblemNumber(text), expected) << '"' << shown << '"';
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
