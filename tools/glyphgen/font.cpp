// FreeType rendering of single kanji, scaled by their ink box so every picture is filled alike.
#include "font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include FT_OUTLINE_H
#include FT_BBOX_H
#include FT_BITMAP_H

namespace glyphgen {
namespace {

// Turns any nonzero FreeType error code into a runtime_error carrying the code; zero means
// success.
void Check(FT_Error error, const std::string& what) {
    if (error != 0) {
        throw std::runtime_error(what + " (FreeType error " + std::to_string(error) + ")");
    }
}

}  // namespace

// Throws if FreeType cannot start, so a constructed library always holds a live handle.
FontLibrary::FontLibrary() {
    Check(FT_Init_FreeType(&library_), "cannot start FreeType");
}

FontLibrary::~FontLibrary() {
    FT_Done_FreeType(library_);
}

std::string FontLibrary::Version() const {
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library_, &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// Opens face 0 of the file and throws if FreeType refuses it.
Font::Font(const FontLibrary& library, const std::filesystem::path& path) : path_(path) {
    Check(FT_New_Face(library.Handle(), path.c_str(), 0, &face_), "cannot open " + path.string());
}

Font::~Font() {
    FT_Done_Face(face_);
}

bool Font::HasOutline(char32_t code_point) const {
    const FT_UInt index = FT_Get_Char_Index(face_, code_point);
    if (index == 0) {
        return false;
    }
    // NO_SCALE loads the outline in unhinted font units, and NO_BITMAP ignores embedded bitmaps,
    // so only a real outline can pass.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0 ||
        slot->outline.n_points < 3) {
        return false;
    }
    FT_BBox box;
    FT_Outline_Get_BBox(&slot->outline, &box);
    // An outline whose box has no width or no height encloses no area and counts as missing.
    return box.xMax > box.xMin && box.yMax > box.yMin;
}

Coverage Font::RenderFitted(char32_t code_point, int width, int height, double margin) const {
    if (!HasOutline(code_point)) {
        throw std::runtime_error("no outline for U+" + std::to_string(code_point) + " in " +
                                 path_.string());
    }
    // HasOutline left the unscaled glyph in the slot; scale it ourselves so the ink box, not
    // the em square, decides the size.
    FT_Outline& outline = face_->glyph->outline;
    FT_BBox box;
    FT_Outline_Get_BBox(&outline, &box);
    const double ink_w = static_cast<double>(box.xMax - box.xMin);
    const double ink_h = static_cast<double>(box.yMax - box.yMin);
    // The box is in font units, so this is pixels per font unit times 64, i.e. 26.6 pixels per
    // unit: size 40 with margin 1.5 leaves 37 pixels, and an 800 by 900 unit ink box gives
    // min(0.046, 0.041) * 64 ≈ 2.63. The smaller ratio keeps the proportions.
    const double scale =
        std::min((width - 2 * margin) / ink_w, (height - 2 * margin) / ink_h) * 64.0;
    // FT_Matrix entries are 16.16 fixed point, hence the factor 65536.
    const FT_Fixed fixed_scale = std::lround(scale * 65536.0);
    FT_Matrix matrix{fixed_scale, 0, 0, fixed_scale};
    FT_Outline_Transform(&outline, &matrix);
    FT_Outline_Get_BBox(&outline, &box);
    // FreeType puts the bitmap's lower-left corner at the origin, in 26.6 units.
    const FT_Pos dx = width * 32 - (box.xMin + box.xMax) / 2;
    const FT_Pos dy = height * 32 - (box.yMin + box.yMax) / 2;
    FT_Outline_Translate(&outline, dx, dy);

    Coverage result;
    result.width = width;
    result.height = height;
    // The rasteriser draws into this caller-owned buffer, so it has to start at zero coverage.
    result.value.assign(static_cast<std::size_t>(width * height), 0);
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.rows = static_cast<unsigned>(height);
    bitmap.width = static_cast<unsigned>(width);
    // A positive pitch equal to the width makes the first buffer row the top one, matching
    // Coverage.
    bitmap.pitch = width;
    bitmap.buffer = result.value.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    Check(FT_Outline_Get_Bitmap(face_->glyph->library, &outline, &bitmap),
          "cannot render U+" + std::to_string(code_point));
    return result;
}

// Accepts only a string whose length matches the sequence length announced by its lead byte, and
// joins the lead's payload bits with the low six bits of each following byte: C3 A9 gives (0x03 <<
// 6) | 0x29 = 0xE9.
char32_t DecodeSingleUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() == 1 && byte(0) < 0x80) {
        return byte(0);
    }
    if (text.size() == 2 && (byte(0) & 0xE0) == 0xC0) {
        return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    }
    if (text.size() == 3 && (byte(0) & 0xF0) == 0xE0) {
        return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
               (byte(2) & 0x3F);
    }
    if (text.size() == 4 && (byte(0) & 0xF8) == 0xF0) {
        return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
               (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    }
    // Reached for an empty string, for more than one character, and for a lead byte that does not
    // match the length.
    throw std::invalid_argument("expected exactly one UTF-8 character");
}

}  // namespace glyphgen
