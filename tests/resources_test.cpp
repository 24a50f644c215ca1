// Checks the committed pictures byte by byte: the bitmap layout the game reads, the palette, the
// glyph-set rules, and that each larger rendition is its designed picture drawn finer.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "puzzle/glyph_sets.h"

namespace {

// Holds a whole file's bytes. The readers below decode little-endian fields. U16 goes through
// bytes.at, so a header read past the end of a short file throws std::out_of_range instead of
// reading stray memory.
struct Bitmap {
    std::vector<std::uint8_t> bytes;

    // The low byte sits at `at` and the high byte at at+1, shifted up by eight. For example, bytes
    // 0x36 0x00 read as 54.
    std::uint32_t U16(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    // Joins two 16-bit halves with the lower half first. Bytes 0x28 0x00 0x00 0x00 read as 40.
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    // Reinterprets the 32 bits as signed. A stored height with the top bit set therefore comes
    // back negative and fails the comparison with a positive expected height.
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    // Each stored row is padded up to a multiple of four bytes. A width of 40 gives 120 bytes with
    // no padding. A width of 135 gives 405 bytes, rounded up to 408.
    std::size_t Stride(int width) const {
        return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    }
    // Every pixel's blue, green, red bytes, without row padding.
    std::vector<std::uint8_t> Pixels(int width, int height) const {
        std::vector<std::uint8_t> out;
        for (int row = 0; row < height; ++row) {
            // Pixel data starts right after the 54-byte header, and row r starts r strides further
            // on. The rows stay in file order, bottom row first, which MeanDifference relies on.
            const auto start =
                bytes.begin() + 54 + static_cast<std::ptrdiff_t>(row * Stride(width));
            // Copies only width×3 bytes of the row, so the padding bytes are dropped.
            out.insert(out.end(), start, start + width * 3);
        }
        return out;
    }
};

// The path is resolved against JIKABAN_RESOURCE_DIR. A file that cannot be opened adds a non-fatal
// failure only, so the test carries on to its own size checks.
Bitmap Load(const std::string& relative) {
    const std::string path = std::string(JIKABAN_RESOURCE_DIR) + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    return Bitmap{{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
}

// Sets are counted from zero here but from one on disk. Set 0, slot 3 gives
// "glyphs/set1/slot3.bmp".
std::string GlyphPath(int set, int slot) {
    return "glyphs/set" + std::to_string(set + 1) + "/slot" + std::to_string(slot) + ".bmp";
}

// The file must be exactly 54 header bytes plus padded rows, so 4854 bytes for 40×40. An ASSERT
// here leaves only this helper, which is why callers check HasFatalFailure afterwards.
void ExpectHeader(const Bitmap& bmp, int width, int height) {
    const std::size_t image = bmp.Stride(width) * static_cast<std::size_t>(height);
    ASSERT_EQ(bmp.bytes.size(), 54 + image);
    EXPECT_EQ(bmp.bytes[0], 'B');
    EXPECT_EQ(bmp.bytes[1], 'M');
    EXPECT_EQ(bmp.U32(2), bmp.bytes.size());
    EXPECT_EQ(bmp.U32(6), 0u);
    EXPECT_EQ(bmp.U32(10), 54u);
    // Offset 14 is the info header's size, 40. Offsets 26 and 28 hold one plane and 24 bits per
    // pixel.
    EXPECT_EQ(bmp.U32(14), 40u);
    EXPECT_EQ(bmp.S32(18), width);
    EXPECT_EQ(bmp.S32(22), height) << "height must be positive: rows stored bottom-up";
    EXPECT_EQ(bmp.U16(26), 1u);
    EXPECT_EQ(bmp.U16(28), 24u);
    EXPECT_EQ(bmp.U32(30), 0u) << "BI_RGB";
    EXPECT_EQ(bmp.U32(34), image);
    // Offsets 38 and 42 are the horizontal and vertical resolution fields. Offsets 46 and 50 give
    // palette counts of zero.
    EXPECT_EQ(bmp.U32(38), 2834u);
    EXPECT_EQ(bmp.U32(42), 2834u);
    EXPECT_EQ(bmp.U32(46), 0u);
    EXPECT_EQ(bmp.U32(50), 0u);
}

constexpr int kGlyphSide = 40;
// Sixteen allowed greys: 0x00 to 0x80 in steps of 0x10, 0x8F to 0xDF in steps of 0x10, then 0xFF.
// Both the bitmaps and the PNG renditions are held to this set.
const std::set<int> kGreyLevels{0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70,
                                0x80, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xFF};

// The parameter 0–17 encodes set×9+slot. For example, 13 is set 1, slot 4, which is
// glyphs/set2/slot4.bmp.
class GlyphPicture : public ::testing::TestWithParam<int> {};

TEST_P(GlyphPicture, IsAFortyPixelGreyBitmapWithInkInside) {
    const int set = GetParam() / 9;
    const int slot = GetParam() % 9;
    SCOPED_TRACE(GlyphPath(set, slot));
    const Bitmap bmp = Load(GlyphPath(set, slot));
    ExpectHeader(bmp, kGlyphSide, kGlyphSide);
    // Stops here so that Pixels never reads rows from a file whose size is wrong.
    if (HasFatalFailure()) {
        return;
    }
    const auto pixels = bmp.Pixels(kGlyphSide, kGlyphSide);
    std::set<int> used;
    int ink = 0;
    bool border_clear = true;
    // The pixels come bottom row first, so y counts up from the bottom. The border test is
    // symmetric, so this order does not matter.
    for (int i = 0; i < kGlyphSide * kGlyphSide; ++i) {
        const int b = pixels[static_cast<std::size_t>(i * 3)];
        const int g = pixels[static_cast<std::size_t>(i * 3 + 1)];
        const int r = pixels[static_cast<std::size_t>(i * 3 + 2)];
        // An ASSERT stops at the first bad pixel instead of reporting up to 1600 failures.
        ASSERT_TRUE(r == g && g == b) << "pixel " << i << " is not grey";
        ASSERT_TRUE(kGreyLevels.contains(r)) << "pixel " << i << " has grey " << r;
        used.insert(r);
        // A grey below 0x80 counts as ink, and 0x80 itself does not.
        ink += r < 0x80 ? 1 : 0;
        const int x = i % kGlyphSide;
        const int y = i / kGlyphSide;
        if ((x == 0 || y == 0 || x == kGlyphSide - 1 || y == kGlyphSide - 1) && r != 0xFF) {
            border_clear = false;
        }
    }
    EXPECT_GE(used.size(), 4u) << "expected anti-aliased ink, not one or two flat levels";
    EXPECT_TRUE(used.contains(0xFF)) << "no paper";
    EXPECT_TRUE(used.contains(0x00)) << "no solid ink";
    // Between a tenth and a half of the picture dark: a legible kanji, neither a speck nor a blot.
    EXPECT_GT(ink, kGlyphSide * kGlyphSide / 10);
    // For 40×40 the ink must be more than 160 pixels and fewer than 800.
    EXPECT_LT(ink, kGlyphSide * kGlyphSide / 2);
    EXPECT_TRUE(border_clear) << "ink touches the edge: the kanji is clipped or crowds its cell";
}

// Eighteen cases, two sets of nine. The name lambda turns 13 into "set2_slot4".
INSTANTIATE_TEST_SUITE_P(AllSlots, GlyphPicture, ::testing::Range(0, 18),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "set" + std::to_string(param.param / 9 + 1) + "_slot" +
                                    std::to_string(param.param % 9);
                         });

// Whole files are compared, headers included. All headers are equal after the checks above, so any
// inequality comes from the pixels.
TEST(GlyphSets, NinePicturesDifferWithinEachSet) {
    for (int set = 0; set < 2; ++set) {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (int slot = 0; slot < 9; ++slot) {
            pictures.push_back(Load(GlyphPath(set, slot)).bytes);
        }
        for (int a = 0; a < 9; ++a) {
            for (int b = a + 1; b < 9; ++b) {
                EXPECT_NE(pictures[a], pictures[b])
                    << "set " << set + 1 << " slots " << a << " and " << b << " look alike";
            }
        }
    }
}

TEST(GlyphSets, SharedKanjiShowTheSameGlyph) {
    using jikaban::puzzle::kGlyphSets;
    for (int shared = 0; shared < 2; ++shared) {
        // Slots 2 and 3 of the second set must hold the kanji of slots 0 and 1 of the first. The
        // table is checked before the pictures.
        ASSERT_EQ(kGlyphSets[1][2 + shared].kanji, kGlyphSets[0][shared].kanji);
        const auto flower = Load(GlyphPath(0, shared)).Pixels(kGlyphSide, kGlyphSide);
        const auto tree = Load(GlyphPath(1, 2 + shared)).Pixels(kGlyphSide, kGlyphSide);
        ASSERT_EQ(flower.size(), tree.size());
        // Sums the absolute byte differences over all 4800 bytes. Dividing by three gives a
        // per-pixel total because the three bytes of a grey pixel are equal. The bound of 6400 is
        // a mean under 4 grey units per pixel. Fifty pixels off by 0x10 sum to 2400, which is 800
        // after the division.
        long difference = 0;
        for (std::size_t i = 0; i < flower.size(); ++i) {
            difference += std::abs(flower[i] - tree[i]);
        }
        // A redraw may shift a grey level here and there but must not be another glyph.
        EXPECT_LT(difference / 3, kGlyphSide * kGlyphSide * 4)
            << kGlyphSets[0][shared].kanji << " differs between the sets";
    }
}

// Duplicate kanji collapse in the set of views, so equal sizes mean no kanji repeats.
TEST(GlyphSets, AllKanjiWithinASetAreDistinct) {
    for (const auto& set : jikaban::puzzle::kGlyphSets) {
        std::set<std::string_view> kanji;
        for (const auto& glyph : set) {
            kanji.insert(glyph.kanji);
        }
        EXPECT_EQ(kanji.size(), set.size());
    }
}

// A rendition as libpng reads it, with the layout its header declares.
struct Png {
    int width = 0;
    int height = 0;
    int bit_depth = 0;
    // The -1 defaults stay in place when a file is too short, so the callers' checks of colour
    // type and interlace then fail.
    int colour_type = -1;
    int interlace = -1;
    int channels = 0;
    std::vector<std::uint8_t> pixels;  // top row first, channels bytes a pixel
};

// Depth, colour type and interlace are read raw from IHDR because libpng's simplified API reports
// the layout it decodes to, not the stored one. The 33 bytes are the 8-byte signature, 4-byte
// length, 4-byte type, 13 data bytes and 4-byte CRC.
Png LoadPng(const std::string& relative) {
    const std::string path = std::string(JIKABAN_RESOURCE_DIR) + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot open " << path;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    Png png;
    // IHDR always comes first, right after the eight-byte signature and its own length and type.
    if (bytes.size() < 33) {
        ADD_FAILURE() << path << " is too short for a PNG";
        return png;
    }
    png.bit_depth = bytes[24];
    png.colour_type = bytes[25];
    png.interlace = bytes[28];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        ADD_FAILURE() << path << ": " << image.message;
        return png;
    }
    // Any colour file decodes to 3-channel RGB and anything else to 1-channel grey, at 8 bits
    // each.
    image.format = (image.format & PNG_FORMAT_FLAG_COLOR) != 0 ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.channels = static_cast<int>(PNG_IMAGE_PIXEL_CHANNELS(image.format));
    // With a row stride of 0, libpng packs the rows tightly, top row first, so the buffer is
    // width×height×channels bytes.
    png.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << path << ": " << image.message;
        // Clearing the pixels makes the callers' size assertions fail instead of letting them use
        // a partial image.
        png.pixels.clear();
    }
    return png;
}

// Mean difference per channel between a designed picture (blue, green, red rows bottom-up, as
// the bitmap stores them) and a rendition factor times its size averaged down to it.
double MeanDifference(const std::vector<std::uint8_t>& designed, int width, int height,
                      const Png& rendition, int factor) {
    // For each designed pixel and channel, this averages the factor×factor block of rendition
    // samples above it. With factor 4 at x=1, y=0, the block is rendition rows 0–3, columns 4–7.
    double total = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < rendition.channels; ++c) {
                int sum = 0;
                for (int sy = 0; sy < factor; ++sy) {
                    for (int sx = 0; sx < factor; ++sx) {
                        const auto at = static_cast<std::size_t>(
                            ((y * factor + sy) * rendition.width + x * factor + sx) *
                                rendition.channels +
                            c);
                        sum += rendition.pixels[at];
                    }
                }
                // y counts from the top, so the stored row is height-1-y. The rendition's channel
                // c (red, green, blue) maps to bitmap byte 2-c. A grey rendition compares against
                // the blue byte, which equals the others in a grey bitmap.
                const auto stored = static_cast<std::size_t>(((height - 1 - y) * width + x) * 3 +
                                                             (rendition.channels == 1 ? 0 : 2 - c));
                total += std::abs(sum / double(factor * factor) - designed[stored]);
            }
        }
    }
    // The result is in grey units from 0 to 255, averaged over every compared sample.
    return total / (width * height * rendition.channels);
}

// Factors of 2, 3 and 4 over the 40-pixel design. Each side must divide exactly by 40 for
// side/kGlyphSide to be the true factor.
constexpr std::array<int, 3> kRenditionSides{80, 120, 160};

// Set 1, slot 0, side 120 gives "glyphs/set2/slot0-120.png".
std::string RenditionPath(int set, int slot, int side) {
    return "glyphs/set" + std::to_string(set + 1) + "/slot" + std::to_string(slot) + "-" +
           std::to_string(side) + ".png";
}

class GlyphRendition : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(GlyphRendition, IsTheDesignedGlyphDrawnFiner) {
    const int set = std::get<0>(GetParam()) / 9;
    const int slot = std::get<0>(GetParam()) % 9;
    const int side = std::get<1>(GetParam());
    SCOPED_TRACE(RenditionPath(set, slot, side));
    const Png png = LoadPng(RenditionPath(set, slot, side));
    // 8-bit grey, not interlaced: compact, and decoded in one pass.
    EXPECT_EQ(png.bit_depth, 8);
    // Colour type 0 is greyscale.
    EXPECT_EQ(png.colour_type, 0);
    EXPECT_EQ(png.interlace, 0);
    ASSERT_EQ(png.width, side);
    ASSERT_EQ(png.height, side);
    // Grey decodes to one channel, so there is one byte per pixel.
    ASSERT_EQ(png.pixels.size(), static_cast<std::size_t>(side * side));

    int ink = 0;
    bool border_clear = true;
    for (int i = 0; i < side * side; ++i) {
        const int grey = png.pixels[static_cast<std::size_t>(i)];
        ASSERT_TRUE(kGreyLevels.contains(grey)) << "pixel " << i << " has grey " << grey;
        ink += grey < 0x80 ? 1 : 0;
        const int x = i % side;
        const int y = i / side;
        if ((x == 0 || y == 0 || x == side - 1 || y == side - 1) && grey != 0xFF) {
            border_clear = false;
        }
    }
    // At 120 px the ink must lie strictly between 1440 and 7200 pixels.
    EXPECT_GT(ink, side * side / 10);
    EXPECT_LT(ink, side * side / 2);
    EXPECT_TRUE(border_clear) << "ink touches the edge: the kanji is clipped or crowds its cell";

    // Averaged down to 40 px it must be the designed picture again: the same kanji, the same
    // size and centring, not a neighbour's glyph or one shifted by a pixel.
    const auto designed = Load(GlyphPath(set, slot)).Pixels(kGlyphSide, kGlyphSide);
    EXPECT_LT(MeanDifference(designed, kGlyphSide, kGlyphSide, png, side / kGlyphSide), 6.0);
}

// 18 glyphs × 3 sides gives 54 cases, named like "set1_slot0_80px".
INSTANTIATE_TEST_SUITE_P(AllSlots, GlyphRendition,
                         ::testing::Combine(::testing::Range(0, 18),
                                            ::testing::ValuesIn(kRenditionSides)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
                             const int glyph = std::get<0>(param.param);
                             return "set" + std::to_string(glyph / 9 + 1) + "_slot" +
                                    std::to_string(glyph % 9) + "_" +
                                    std::to_string(std::get<1>(param.param)) + "px";
                         });

TEST(GlyphRendition, NoOtherRenditionsAreStored) {
    // The game picks the smallest rendition at least as large as it needs; a stray file would be
    // compiled in and never drawn.
    for (int set = 0; set < 2; ++set) {
        const std::string dir =
            std::string(JIKABAN_RESOURCE_DIR) + "/glyphs/set" + std::to_string(set + 1);
        int pngs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            pngs += entry.path().extension() == ".png" ? 1 : 0;
        }
        // Only the .png count is checked: it must be 27 per directory. The .bmp designs are not
        // counted, and the file names are not checked.
        EXPECT_EQ(pngs, 9 * static_cast<int>(kRenditionSides.size())) << dir;
    }
}

// A row is 405 bytes padded to 408, so the file is 54 + 408×192 = 78390 bytes.
TEST(Decoration, IsAColourPictureOfTheRightSize) {
    constexpr int kWidth = 135;
    constexpr int kHeight = 192;
    const Bitmap bmp = Load("decoration.bmp");
    ExpectHeader(bmp, kWidth, kHeight);
    if (HasFatalFailure()) {
        return;
    }
    for (int row = 0; row < kHeight; ++row) {
        // Row padding runs from 54 + row×stride + 405 up to the start of the next row.
        const std::size_t end = 54 + (static_cast<std::size_t>(row) + 1) * bmp.Stride(kWidth);
        for (std::size_t pad = 54 + row * bmp.Stride(kWidth) + kWidth * 3; pad < end; ++pad) {
            ASSERT_EQ(bmp.bytes[pad], 0) << "row padding must be zero";
        }
    }
    const auto pixels = bmp.Pixels(kWidth, kHeight);
    int coloured = 0;
    int dark = 0;
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const int b = pixels[i];
        const int g = pixels[i + 1];
        const int r = pixels[i + 2];
        // Packs red, green and blue into 24 bits, so each distinct colour is counted once.
        colours.insert(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
        // For example, red 200, green 100, blue 120 counts, since 100 > 60 and 80 > 40.
        coloured += (r - g > 60 && r - b > 40) ? 1 : 0;  // the blossoms and the seal
        // For example, 40, 40, 60 sums to 140 and counts as dark.
        dark += (r + g + b < 150) ? 1 : 0;               // the ink branch
    }
    EXPECT_GT(colours.size(), 100u) << "blank or posterised";
    EXPECT_GT(coloured, 200);
    EXPECT_GT(dark, 500);
}

}  // namespace

namespace {

class DecorationRendition : public ::testing::TestWithParam<int> {};

TEST_P(DecorationRendition, IsTheDesignedPictureDrawnFiner) {
    constexpr int kWidth = 135;
    constexpr int kHeight = 192;
    const int factor = GetParam();
    // Factor 2 loads "decoration-2x.png".
    const Png png = LoadPng("decoration-" + std::to_string(factor) + "x.png");
    EXPECT_EQ(png.bit_depth, 8);
    // Colour type 2 is truecolour RGB.
    EXPECT_EQ(png.colour_type, 2) << "expected plain RGB: no alpha, no palette";
    EXPECT_EQ(png.interlace, 0);
    ASSERT_EQ(png.width, kWidth * factor);
    ASSERT_EQ(png.height, kHeight * factor);
    ASSERT_EQ(png.channels, 3);
    // For factor 2 this is 270×384×3 = 311040 bytes.
    ASSERT_EQ(png.pixels.size(), static_cast<std::size_t>(png.width * png.height * 3));
    const auto designed = Load("decoration.bmp").Pixels(kWidth, kHeight);
    // Painted afresh at this size, so fine texture differs; the composition must not.
    EXPECT_LT(MeanDifference(designed, kWidth, kHeight, png, factor), 6.0);
}

// Names the cases "2x" and "4x".
INSTANTIATE_TEST_SUITE_P(Factors, DecorationRendition, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "x";
                         });

}  // namespace
