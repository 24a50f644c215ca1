// Generates the game's eighteen kanji pictures and its decorative picture from brush fonts, at
// the designed size and in larger renditions.
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bmp.h"
#include "decoration.h"
#include "font.h"
#include "png.h"
#include "puzzle/glyph_sets.h"

namespace {

constexpr int kGlyphSize = 40;
// Enough paper round the ink that neighbouring palette cells never seem to touch.
constexpr double kGlyphMargin = 1.5;
// The larger renditions a scaled or high-density window draws from, so a kanji is never
// enlarged; each keeps the designed margin in proportion.
constexpr std::array<int, 3> kGlyphRenditions{80, 120, 160};
// Decoration scale factors; they give 270 by 384 and 540 by 768 pictures.
constexpr std::array<int, 2> kDecorationRenditions{2, 4};

// The sixteen greys the pictures may use; the uneven upper steps match the classic
// sixteen-level palette the game's art was drawn for.
constexpr std::array<int, 16> kGreyLevels{0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70,
                                          0x80, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xFF};

// Linear scan with a strict comparison, so a tie keeps the darker, earlier level: 0x88 is 8 from
// 0x80 and 7 from 0x8F and becomes 0x8F, while 0x08 lies midway between 0x00 and 0x10 and becomes
// 0x00.
std::uint8_t NearestGrey(int value) {
    int best = kGreyLevels[0];
    for (const int level : kGreyLevels) {
        if (std::abs(level - value) < std::abs(best - value)) {
            best = level;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Full ink (255) becomes black (0) and bare paper becomes white (255), each then snapped to the
// sixteen allowed greys.
std::vector<std::uint8_t> InkOnPaper(const glyphgen::Coverage& coverage) {
    std::vector<std::uint8_t> greys;
    greys.reserve(coverage.value.size());
    for (const std::uint8_t ink : coverage.value) {
        greys.push_back(NearestGrey(255 - ink));
    }
    return greys;
}

// Widens each grey into an equal red, green and blue triple for the bitmap writer.
std::vector<glyphgen::Rgb> AsRgb(const std::vector<std::uint8_t>& greys) {
    std::vector<glyphgen::Rgb> pixels;
    pixels.reserve(greys.size());
    for (const std::uint8_t grey : greys) {
        pixels.push_back({grey, grey, grey});
    }
    return pixels;
}

// The library is declared before the fonts, so the fonts are destroyed first in reverse order. Set
// directories are numbered from 1 and slot files from 0.
int Run(const std::filesystem::path& out_dir, const std::filesystem::path& brush_path,
        const std::filesystem::path& fallback_path) {
    const glyphgen::FontLibrary library;
    const glyphgen::Font brush(library, brush_path);
    const glyphgen::Font fallback(library, fallback_path);

    for (std::size_t set = 0; set < jikaban::puzzle::kGlyphSets.size(); ++set) {
        const std::filesystem::path dir = out_dir / "glyphs" / ("set" + std::to_string(set + 1));
        std::filesystem::create_directories(dir);
        const auto& glyphs = jikaban::puzzle::kGlyphSets[set];
        for (std::size_t slot = 0; slot < glyphs.size(); ++slot) {
            const char32_t kanji = glyphgen::DecodeSingleUtf8(glyphs[slot].kanji);
            // The brush font is used whenever it has a real outline for the kanji; the fallback is
            // only a second choice. If neither draws it, the run stops with status 1 and the files
            // already written stay.
            const glyphgen::Font* font = &brush;
            if (!brush.HasOutline(kanji)) {
                font = &fallback;
            }
            if (!font->HasOutline(kanji)) {
                std::fprintf(stderr, "no font draws %.*s\n",
                             static_cast<int>(glyphs[slot].kanji.size()),
                             glyphs[slot].kanji.data());
                return 1;
            }
            const std::string name = "slot" + std::to_string(slot);
            const auto file = dir / (name + ".bmp");
            // The designed 40-pixel picture is a bitmap; the larger renditions go to grey PNGs.
            glyphgen::WriteBmp(
                file, kGlyphSize, kGlyphSize,
                AsRgb(InkOnPaper(font->RenderFitted(kanji, kGlyphSize, kGlyphSize, kGlyphMargin))));
            for (const int side : kGlyphRenditions) {
                // The margin keeps its proportion to the side, computed in double: 80 gives 3, 120
                // gives 4.5 and 160 gives 6 pixels.
                const double margin = kGlyphMargin * side / kGlyphSize;
                glyphgen::WriteGreyPng(dir / (name + "-" + std::to_string(side) + ".png"), side,
                                       side,
                                       InkOnPaper(font->RenderFitted(kanji, side, side, margin)));
            }
            // The kanji is printed with a precision of its size because a string_view need not end
            // in a null.
            std::printf("%s  %.*s  %s\n", file.string().c_str(),
                        static_cast<int>(glyphs[slot].kanji.size()), glyphs[slot].kanji.data(),
                        font->Path().filename().string().c_str());
        }
    }

    const auto decoration = out_dir / "decoration.bmp";
    // Each decoration rendition is painted afresh at its own factor, not scaled from the designed
    // one.
    glyphgen::WriteBmp(decoration, glyphgen::kDecorationWidth, glyphgen::kDecorationHeight,
                       glyphgen::PaintDecoration(brush, 1));
    std::printf("%s\n", decoration.string().c_str());
    for (const int factor : kDecorationRenditions) {
        const auto file = out_dir / ("decoration-" + std::to_string(factor) + "x.png");
        glyphgen::WriteColourPng(file, glyphgen::kDecorationWidth * factor,
                                 glyphgen::kDecorationHeight * factor,
                                 glyphgen::PaintDecoration(brush, factor));
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Either exactly three paths or the single --versions flag is accepted; anything else prints
    // usage and returns 2.
    const bool versions = argc == 2 && std::string_view(argv[1]) == "--versions";
    if (argc != 4 && !versions) {
        std::fprintf(stderr,
                     "usage: %s OUTPUT_DIR BRUSH_FONT FALLBACK_FONT\n       %s --versions\n",
                     argv[0], argv[0]);
        return 2;
    }
    try {
        if (versions) {
            // The libraries whose output the pictures depend on, recorded beside them.
            std::printf("FreeType %s\nzlib %s\n", glyphgen::FontLibrary().Version().c_str(),
                        glyphgen::ZlibVersion());
            return 0;
        }
        return Run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
