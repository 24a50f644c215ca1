// The text rules: the clock, the reading of the problem number and the general number format.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text_rules.h"

namespace jikaban::play {
namespace {

void AppendPart(std::string& out, int value) {
    out += value < 0 ? '-' : ' ';
    out += std::to_string(value < 0 ? -value : value);
}

// Floor division, for the clock's hours and minutes of negative seconds.
int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Folds the full-width forms a Japanese input method types into ASCII, and the ideographic space,
// line breaks and other control characters (a pasted line's end, a NUL) into a plain space. Any
// byte that cannot be part of a numeral becomes '?', so invalid text (including broken UTF-8)
// simply fails to parse.
std::string FoldNumeral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += b0 < 0x20 || b0 == 0x7F ? ' ' : static_cast<char>(b0);
            ++i;
            continue;
        }
        if (i + 1 < text.size() && b0 == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {  // U+0080..U+009F, NEL among them
            out += ' ';
            i += 2;
            continue;
        }
        if (i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            if ((b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) ||  // U+3000 ideographic space
                (b0 == 0xE2 && b1 == 0x80 && (b2 == 0xA8 || b2 == 0xA9))) {  // U+2028, U+2029
                out += ' ';
                i += 3;
                continue;
            }
            if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x8B && b2 <= 0xBF) {  // U+FF0B..U+FF3F
                // Full-width forms sit 0xFEE0 above ASCII: U+FF10 '０' is '0'.
                out += static_cast<char>(b2 - 0x80 + 0x20);
                i += 3;
                continue;
            }
            if (b0 == 0xEF && b1 == 0xBD && b2 == 0x85) {  // U+FF45 'ｅ'
                out += 'e';
                i += 3;
                continue;
            }
        }
        out += '?';
        ++i;
    }
    return out;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatElapsed(int seconds) {
    const int h = FloorDiv(seconds, 3600);
    const int m = FloorDiv(seconds, 60) % 60;
    const int s = seconds % 60;
    std::string out;
    out.reserve(12);
    AppendPart(out, h);
    out += ':';
    AppendPart(out, m);
    out += ':';
    AppendPart(out, s);
    return out;
}

std::optional<double> ReadProblemNumber(std::string_view text) {
    const std::string folded = FoldNumeral(text);
    std::string_view s = folded;
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Accept only digits, one point and an exponent, so that from_chars' own extras (inf, nan,
    // hexadecimal) never slip through.
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const std::size_t expStart = j;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
        }
        if (j == expStart) {
            return std::nullopt;
        }
        i = j;
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatGeneral(double value) {
    if (value == 0) {
        return "0";  // never "-0"
    }
    std::array<char, 64> buf{};
    const auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    if (ec != std::errc()) {
        return "0";
    }
    std::string out(buf.data(), end);
    for (char& c : out) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return out;
}

}  // namespace jikaban::play
