// Writes the game's picture files: 24-bit bottom-up Windows bitmaps at 72 dpi.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace glyphgen {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// pixels holds width * height colours, top row first, as a viewer shows them.
void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::vector<Rgb>& pixels);

}  // namespace glyphgen
