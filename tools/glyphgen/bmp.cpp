// Encodes a picture as BITMAPFILEHEADER + BITMAPINFOHEADER + BI_RGB rows, the only layout the game
// reads.
#include "bmp.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace glyphgen {
namespace {

// 72 dpi expressed in pixels per metre, what classic paint programs store.
constexpr std::uint32_t kPixelsPerMetre = 2834;

// Appends the low byte first and then the next one, the little-endian order every BMP header field
// uses; bits above the lowest sixteen are dropped, so 0x1234 becomes 0x34, 0x12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Writes the low half and then the high half, so 0x00010036 comes out as 36 00 01 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

void WriteBmp(const std::filesystem::path& path, int width, int height,
              const std::vector<Rgb>& pixels) {
    // Non-positive sizes are rejected before the casts to unsigned below, and the product is taken
    // in size_t so a large width times height cannot overflow int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("picture size does not match its pixels: " + path.string());
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // Each row is padded to a multiple of four bytes: width 135 gives 405 bytes and a stride of
    // 408, while width 40 gives exactly 120 with no padding.
    const std::uint32_t stride = (w * 3 + 3) / 4 * 4;
    const std::uint32_t image_size = stride * h;
    // A 14-byte file header plus a 40-byte info header; a 24-bit image has no palette, so the
    // pixels start right after them.
    constexpr std::uint32_t kHeaders = 14 + 40;

    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + image_size);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + image_size);
    Put32(out, 0);  // two reserved words
    Put32(out, kHeaders);
    Put32(out, 40);
    Put32(out, w);
    Put32(out, h);  // positive: rows run bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, image_size);
    Put32(out, kPixelsPerMetre);
    Put32(out, kPixelsPerMetre);
    // Colours used and colours important are both zero.
    Put32(out, 0);
    Put32(out, 0);

    // The rows are emitted last to first because the positive height declares a bottom-up image
    // while the input is top row first; the post-decrement visits h-1 down to 0 without the
    // unsigned counter wrapping.
    for (std::uint32_t row = h; row-- > 0;) {
        const std::size_t start = out.size();
        for (std::uint32_t x = 0; x < w; ++x) {
            const Rgb& p = pixels[row * w + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        // Zero-fills the row out to the stride.
        out.resize(start + stride, 0);
    }

    // A failed open leaves the stream bad, so the one check after write covers both opening and
    // writing.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace glyphgen
