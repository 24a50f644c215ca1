// The texts the handlers read and write: the clock, the problem number and the general number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jikaban::play {

// Seconds as the clock shows them: h:m:s, each part unpadded, a space before a part that is zero
// or positive and a minus before a negative one (-1 gives "-1:-1:-1", 75 gives " 0: 1: 15").
std::string FormatElapsed(int seconds);

// The problem number typed into Text1: a decimal numeral with optional spaces around it, a sign,
// a decimal point and an exponent; full-width digits and signs read as their ASCII forms, and
// tabs, line breaks and other control characters as spaces.
// Nothing for text that is not such a numeral or whose value is not a finite double.
std::optional<double> ReadProblemNumber(std::string_view text);

// A number as the problem-number buttons write it: integers without a point, other values with
// at most 15 significant digits, a minus sign for negatives, no leading space.
std::string FormatGeneral(double value);

}  // namespace jikaban::play
