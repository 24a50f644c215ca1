// Colour values exactly as the controls store them, and the colours the game logic names.
#pragma once

#include <cstdint>

namespace jikaban {

// A plain colour is 0x00BBGGRR (red in the low byte). A value with the top bit set is a
// reference to a system colour; it is stored and compared as the reference, never resolved.
using Colour = std::uint32_t;

constexpr bool IsSystemColour(Colour c) {
    return (c & 0x80000000u) != 0;
}

// The system colours the designed controls default to (the low byte is the system index).
namespace SystemColour {
inline constexpr Colour Window = 0x80000005;      // text box background
inline constexpr Colour WindowText = 0x80000008;  // text box text
inline constexpr Colour ButtonFace = 0x8000000F;  // form, picture box, label and button background
inline constexpr Colour ButtonText = 0x80000012;  // label and button text
}  // namespace SystemColour

// An empty board cell is recognised by this grey and by nothing else.
inline constexpr Colour EmptyCellColour = 0x00C0C0C0;
// Every new game gives the eight grid bars this colour.
inline constexpr Colour BarColour = 0x00FFC0C0;

constexpr std::uint8_t RedOf(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

}  // namespace jikaban
