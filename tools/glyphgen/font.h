// Brush-font access for the generator: outline checks and fitted anti-aliased rendering.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace glyphgen {

// Coverage of one rendered glyph, 0 (paper) to 255 (full ink), top row first.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> value;
    std::uint8_t At(int x, int y) const { return value[static_cast<std::size_t>(y * width + x)]; }
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    FT_Library Handle() const { return library_; }
    // The running FreeType's version, "2.12.1": the rasteriser's output may change with it.
    std::string Version() const;

private:
    FT_Library library_ = nullptr;
};

class Font {
public:
    Font(const FontLibrary& library, const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Some fonts map a character to an empty placeholder glyph, so a cmap entry alone proves
    // nothing; only real contours with area count.
    bool HasOutline(char32_t code_point) const;

    // Scales the glyph's ink box (not its advance box) to fit inside a width x height picture
    // less margin pixels each side, keeping its proportions, and centres the ink.
    Coverage RenderFitted(char32_t code_point, int width, int height, double margin) const;

private:
    std::filesystem::path path_;
    FT_Face face_ = nullptr;
};

// The single code point of a one-character UTF-8 string.
char32_t DecodeSingleUtf8(std::string_view text);

}  // namespace glyphgen
