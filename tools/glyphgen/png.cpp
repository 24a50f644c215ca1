// A small PNG encoder: one IDAT of zlib data, each row under the filter that predicts it best.
#include "png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glyphgen {
namespace {

// Appends v as four bytes, most significant first, the big-endian order PNG uses for lengths,
// sizes and CRCs; for example 13 becomes 00 00 00 0D.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
    }
}

// Appends one chunk: a length counting the data alone, then the type, the data and a CRC.
void Chunk(std::vector<std::uint8_t>& out, std::string_view type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // start is taken after the length is written, so the CRC covers the type and data but not the
    // length field.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<std::uint32_t>(crc));
}

// Returns whichever of left a, above b and upper-left c lies nearest to a + b - c, ties going to
// a, then b; for a=10, b=20, c=15, p is 15 and c wins with distance 0.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// The rows, each led by its filter type. The filter chosen is the one whose output bytes, read
// as signed, sum smallest in magnitude: the usual heuristic, and deterministic.
std::vector<std::uint8_t> FilterRows(const std::vector<std::uint8_t>& raw, int width, int height,
                                     int channels) {
    // bpp is the step back to the same channel of the left pixel, since each channel is one byte.
    const std::size_t stride = static_cast<std::size_t>(width * channels);
    const std::size_t bpp = static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * static_cast<std::size_t>(height));
    // The first row's above neighbours read from this all-zero row, matching how a decoder treats
    // the row before the first.
    const std::vector<std::uint8_t> zero_row(stride, 0);
    std::array<std::vector<std::uint8_t>, 5> candidates;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = raw.data() + stride * static_cast<std::size_t>(y);
        // Rows are contiguous in raw, so the previous row starts stride bytes back.
        const std::uint8_t* up = y > 0 ? row - stride : zero_row.data();
        std::size_t best = 0;
        long best_cost = -1;
        for (std::size_t type = 0; type < candidates.size(); ++type) {
            auto& filtered = candidates[type];
            filtered.assign(stride, 0);
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // Bytes left of the first pixel count as zero.
                const int a = i >= bpp ? row[i - bpp] : 0;
                const int b = up[i];
                const int c = i >= bpp ? up[i - bpp] : 0;
                int predicted = 0;
                switch (type) {
                    case 1:
                        predicted = a;
                        break;
                    case 2:
                        predicted = b;
                        break;
                    case 3:
                        // Integer division floors, so a=3 and b=4 predict 3.
                        predicted = (a + b) / 2;
                        break;
                    case 4:
                        predicted = Paeth(a, b, c);
                        break;
                    default:
                        break;
                }
                // Subtraction wraps modulo 256 and a decoder adds the prediction back the same
                // way; row byte 5 with prediction 10 stores 251.
                const auto byte = static_cast<std::uint8_t>(row[i] - predicted);
                filtered[i] = byte;
                // Reading the byte as signed makes 251 cost 5 rather than 251, so small residues
                // of either sign count as cheap.
                cost += std::abs(static_cast<int>(static_cast<std::int8_t>(byte)));
            }
            // Strict less-than means ties keep the lower type, so an all-equal row stays
            // unfiltered.
            if (best_cost < 0 || cost < best_cost) {
                best_cost = cost;
                best = type;
            }
        }
        out.push_back(static_cast<std::uint8_t>(best));
        out.insert(out.end(), candidates[best].begin(), candidates[best].end());
    }
    return out;
}

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& raw) {
    if (width <= 0 || height <= 0 ||
        raw.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(channels)) {
        throw std::invalid_argument("picture size does not match its pixels: " + path.string());
    }
    const std::vector<std::uint8_t> filtered = FilterRows(raw, width, height, channels);
    // compressBound gives the worst-case output size, so a single compress2 call suffices; it then
    // sets packed_size to the real length, which resize trims to.
    uLongf packed_size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, filtered.data(), static_cast<uLong>(filtered.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress " + path.string());
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                      // bits per channel
    // One channel marks the picture as greyscale; any other count is labelled truecolour.
    header.push_back(channels == 1 ? 0 : 2);  // grey or RGB
    header.insert(header.end(), {0, 0, 0});   // deflate, adaptive filtering, not interlaced

    // The fixed eight-byte PNG signature.
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});

    // A failed open leaves the stream failed, so the single check after write catches it as well
    // as a failed write.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

void WriteGreyPng(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& grey) {
    WritePng(path, width, height, 1, grey);
}

void WriteColourPng(const std::filesystem::path& path, int width, int height,
                    const std::vector<Rgb>& pixels) {
    // Interleaves each pixel's r, g, b bytes in pixel order, the three-channel layout WritePng
    // expects.
    std::vector<std::uint8_t> raw;
    raw.reserve(pixels.size() * 3);
    for (const Rgb& p : pixels) {
        raw.insert(raw.end(), {p.r, p.g, p.b});
    }
    WritePng(path, width, height, 3, raw);
}

// Reports the zlib actually linked at run time, not the header compiled against.
const char* ZlibVersion() {
    return zlibVersion();
}

}  // namespace glyphgen
