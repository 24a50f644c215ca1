// Writes the larger renditions of the pictures: 8-bit grey or 24-bit colour PNG, deflated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "bmp.h"

namespace glyphgen {

// Each takes width * height pixels, top row first. The output depends only on the pixels and
// the zlib build, so regenerating a picture reproduces it byte for byte.
void WriteGreyPng(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& grey);
void WriteColourPng(const std::filesystem::path& path, int width, int height,
                    const std::vector<Rgb>& pixels);

// The running zlib's version, "1.2.13".
const char* ZlibVersion();

}  // namespace glyphgen
