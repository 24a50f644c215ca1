// Fixed texts joined at compile time around the game's numbers, which the window's Japanese texts
// write in full-width digits (「１０回」, 「全２問」).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace jikaban {

// A text of N bytes of UTF-8, made at compile time.
template <std::size_t N>
struct FixedText {
    std::array<char, N> bytes{};

    constexpr std::string_view View() const { return {bytes.data(), N}; }
};

// A string literal's text, without its terminating NUL.
template <std::size_t N>
constexpr FixedText<N - 1> Literal(const char (&text)[N]) {
    FixedText<N - 1> out;
    std::copy(text, text + N - 1, out.bytes.begin());
    return out;
}

constexpr std::size_t DecimalDigitCount(int value) {
    std::size_t n = 1;
    for (; value >= 10; value /= 10) {
        ++n;
    }
    return n;
}

// Value in decimal with the full-width digits ０ to ９ (U+FF10 to U+FF19, three bytes each):
// 10 gives 「１０」.
template <int Value>
requires(Value >= 0) constexpr FixedText<3 * DecimalDigitCount(Value)> FullWidth() {
    FixedText<3 * DecimalDigitCount(Value)> out;
    int rest = Value;
    for (std::size_t i = DecimalDigitCount(Value); i-- > 0; rest /= 10) {
        out.bytes[3 * i] = '\xEF';
        out.bytes[3 * i + 1] = '\xBC';
        out.bytes[3 * i + 2] = static_cast<char>(0x90 + rest % 10);
    }
    return out;
}

// The pieces one after another.
template <std::size_t... N>
constexpr FixedText<(N + ... + 0)> Join(const FixedText<N>&... pieces) {
    FixedText<(N + ... + 0)> out;
    auto at = out.bytes.begin();
    ((at = std::copy(pieces.bytes.begin(), pieces.bytes.end(), at)), ...);
    return out;
}

}  // namespace jikaban
