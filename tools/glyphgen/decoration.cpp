// Paints the decorative picture procedurally: ink branch strokes, plum blossoms and a red seal.
#include "decoration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace glyphgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The painting grid of one rendition. The designed size is painted at four times its final
// size and averaged down, which antialiases thin twigs and stamens far better than drawing at
// the final resolution; the larger renditions, already fine, are painted at twice theirs.
struct Grid {
    explicit Grid(int factor) : super(factor == 1 ? 4 : 2), unit(factor * super) {
        out_width = kDecorationWidth * factor;
        out_height = kDecorationHeight * factor;
        width = out_width * super;
        height = out_height * super;
    }
    int super;  // grid pixels per final pixel, each way
    int unit;   // grid pixels per pixel of the designed picture, in which everything is laid out
    int out_width = 0;
    int out_height = 0;
    int width = 0;
    int height = 0;
    // Converts designed-picture pixels to grid pixels.
    double S(double v) const { return v * unit; }
};

struct Vec {
    double x = 0;
    double y = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
double Length(Vec a) {
    return std::hypot(a.x, a.y);
}

struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Integer hashing rather than <random>, so the picture is the same with every standard library.
double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13 | h >> 19) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double SmoothNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const double ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * tx;
    const double bottom =
        Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Coverage of one brush mark; overlapping dabs take the maximum so a stroke never darkens
// where its own dabs overlap, as real ink would not.
class Mask {
public:
    explicit Mask(const Grid& grid)
        : width_(grid.width),
          height_(grid.height),
          value_(static_cast<std::size_t>(width_ * height_), 0.0f) {}
    void Raise(int x, int y, double v) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return;
        }
        float& cell = value_[static_cast<std::size_t>(y * width_ + x)];
        cell = std::max(cell, static_cast<float>(v));
    }
    double At(int x, int y) const { return value_[static_cast<std::size_t>(y * width_ + x)]; }

private:
    int width_;
    int height_;
    std::vector<float> value_;
};

class Canvas {
public:
    Canvas(const Grid& grid, Colour paper)
        : grid_(grid), pixels_(static_cast<std::size_t>(grid.width * grid.height), paper) {}

    const Grid& Painting() const { return grid_; }
    Colour& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * grid_.width + x)]; }

    void Lay(const Mask& mask, const std::function<Colour(int, int)>& colour, double opacity) {
        for (int y = 0; y < grid_.height; ++y) {
            for (int x = 0; x < grid_.width; ++x) {
                const double a = mask.At(x, y) * opacity;
                if (a > 0) {
                    At(x, y) = Mix(At(x, y), colour(x, y), a);
                }
            }
        }
    }

    std::vector<Rgb> Downsample() const {
        std::vector<Rgb> out;
        const int super = grid_.super;
        out.reserve(static_cast<std::size_t>(grid_.out_width * grid_.out_height));
        const auto to_byte = [](double v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        };
        for (int y = 0; y < grid_.out_height; ++y) {
            for (int x = 0; x < grid_.out_width; ++x) {
                Colour sum;
                for (int sy = 0; sy < super; ++sy) {
                    for (int sx = 0; sx < super; ++sx) {
                        const Colour& c = pixels_[static_cast<std::size_t>(
                            (y * super + sy) * grid_.width + x * super + sx)];
                        sum.r += c.r;
                        sum.g += c.g;
                        sum.b += c.b;
                    }
                }
                const double samples = super * super;
                out.push_back(
                    {to_byte(sum.r / samples), to_byte(sum.g / samples), to_byte(sum.b / samples)});
            }
        }
        return out;
    }

private:
    Grid grid_;
    std::vector<Colour> pixels_;
};

// Everything below is laid out in pixels of the designed picture; Grid::S converts to the
// painting grid.
void Disc(const Grid& g, Mask& mask, Vec centre, double radius) {
    const Vec c = centre * g.unit;
    const double r = g.S(radius);
    for (int y = static_cast<int>(c.y - r - 1); y <= static_cast<int>(c.y + r + 1); ++y) {
        for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
            const double d = Length(Vec{x + 0.5, y + 0.5} - c);
            mask.Raise(x, y, std::clamp(r - d + 0.5, 0.0, 1.0));
        }
    }
}

struct Stroke {
    Vec p0, p1, p2, p3;  // cubic Bézier
    double start_width;  // the brush pressed down
    double end_width;    // lifted
    double dryness;      // how much paper shows through the bristle tracks towards the end
    std::uint32_t seed;
};

Vec Bezier(const Stroke& s, double t) {
    const double u = 1 - t;
    return s.p0 * (u * u * u) + s.p1 * (3 * u * u * t) + s.p2 * (3 * u * t * t) +
           s.p3 * (t * t * t);
}

// A tapered stroke made of overlapping dabs; each dab is streaked across its width by the
// same bristle pattern, which reads as the dry-brush texture of a real branch.
void BrushStroke(const Grid& g, Mask& mask, const Stroke& s) {
    std::array<double, 24> bristle{};
    for (std::size_t i = 0; i < bristle.size(); ++i) {
        bristle[i] = Hash(static_cast<int>(i), 7, s.seed);
    }
    double length = 0;
    for (int i = 0; i < 64; ++i) {
        length += Length(Bezier(s, (i + 1) / 64.0) - Bezier(s, i / 64.0));
    }
    const int steps = std::max(8, static_cast<int>(g.S(length) * 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const Vec centre = Bezier(s, t) * g.unit;
        const Vec ahead = Bezier(s, std::min(1.0, t + 0.01)) - Bezier(s, std::max(0.0, t - 0.01));
        const double len = std::max(1e-9, Length(ahead));
        const Vec normal{-ahead.y / len, ahead.x / len};
        // A slight swell just after the press, and a wavering edge, keep it from looking drawn
        // with a ruler.
        const double press = 1 + 0.25 * std::exp(-std::pow((t - 0.06) / 0.06, 2));
        const double waver = 1 + 0.12 * (SmoothNoise(t * length / 3, 0.5, s.seed) - 0.5);
        const double r =
            g.S(0.5 * (s.start_width + (s.end_width - s.start_width) * t)) * press * waver;
        const double dry = s.dryness * (0.25 + 0.75 * t);
        for (int y = static_cast<int>(centre.y - r - 1); y <= static_cast<int>(centre.y + r + 1);
             ++y) {
            for (int x = static_cast<int>(centre.x - r - 1);
                 x <= static_cast<int>(centre.x + r + 1); ++x) {
                const Vec d = Vec{x + 0.5, y + 0.5} - centre;
                const double edge = std::clamp(r - Length(d) + 0.5, 0.0, 1.0);
                if (edge <= 0) {
                    continue;
                }
                const double across = std::clamp((d.x * normal.x + d.y * normal.y) / r, -1.0, 1.0);
                const double pos = (across + 1) / 2 * static_cast<double>(bristle.size() - 1);
                const auto lo = static_cast<std::size_t>(pos);
                const auto hi = std::min(lo + 1, bristle.size() - 1);
                const double b =
                    bristle[lo] + (bristle[hi] - bristle[lo]) * (pos - static_cast<double>(lo));
                const double gap = std::clamp((b - (1 - dry)) * 4, 0.0, 1.0);
                mask.Raise(x, y, edge * (1 - gap));
            }
        }
    }
}

struct Blossom {
    Vec centre;
    double radius;
    double turn;  // radians
    bool red;     // 紅梅 rather than pale pink
};

void PaintBlossom(Canvas& canvas, const Blossom& blossom) {
    const Grid& g = canvas.Painting();
    const Colour outer = blossom.red ? Colour{0.78, 0.12, 0.26} : Colour{0.93, 0.52, 0.62};
    const Colour inner = blossom.red ? Colour{0.96, 0.52, 0.60} : Colour{1.00, 0.90, 0.92};
    const Colour rim = blossom.red ? Colour{0.55, 0.05, 0.15} : Colour{0.78, 0.30, 0.42};
    const Vec c = blossom.centre * g.unit;
    const double big = g.S(blossom.radius);
    const double petal = big * 0.5;
    std::array<Vec, 5> petals{};
    for (std::size_t k = 0; k < petals.size(); ++k) {
        const double a = blossom.turn + static_cast<double>(k) * 2 * kPi / 5;
        petals[k] = c + Vec{std::cos(a), std::sin(a)} * (big - petal);
    }
    // The union of five round petals, with a thin darker rim on its outer edge only.
    Mask fill(g);
    Mask edge(g);
    for (int y = static_cast<int>(c.y - big - 2); y <= static_cast<int>(c.y + big + 2); ++y) {
        for (int x = static_cast<int>(c.x - big - 2); x <= static_cast<int>(c.x + big + 2); ++x) {
            const Vec p{x + 0.5, y + 0.5};
            double inside = -1e9;
            for (const Vec& q : petals) {
                inside = std::max(inside, petal - Length(p - q));
            }
            fill.Raise(x, y, std::clamp(inside + 0.5, 0.0, 1.0));
            edge.Raise(
                x, y,
                std::clamp(inside + 0.5, 0.0, 1.0) * std::clamp(g.S(0.55) - inside, 0.0, 1.0));
        }
    }
    canvas.Lay(
        fill,
        [&](int x, int y) {
            const double t = std::clamp(Length(Vec{x + 0.5, y + 0.5} - c) / big, 0.0, 1.0);
            return Mix(inner, outer, std::pow(t, 1.4));
        },
        0.95);
    canvas.Lay(
        edge, [&](int, int) { return rim; }, 0.55);

    Mask stamens(g);
    Mask anthers(g);
    for (int k = 0; k < 9; ++k) {
        const double a = blossom.turn + 0.35 + k * 2 * kPi / 9;
        const double reach = blossom.radius * (0.55 + 0.15 * Hash(k, 3, 11));
        const Vec tip = blossom.centre + Vec{std::cos(a), std::sin(a)} * reach;
        const Stroke line{blossom.centre, blossom.centre, tip, tip, 0.32, 0.22, 0, 5};
        BrushStroke(g, stamens, line);
        Disc(g, anthers, tip, 0.42);
    }
    Mask heart(g);
    Disc(g, heart, blossom.centre, blossom.radius * 0.2);
    canvas.Lay(
        stamens,
        [](int, int) {
            return Colour{0.45, 0.10, 0.12};
        },
        0.8);
    canvas.Lay(
        heart,
        [](int, int) {
            return Colour{0.55, 0.62, 0.25};
        },
        0.9);
    canvas.Lay(
        anthers,
        [](int, int) {
            return Colour{0.98, 0.78, 0.22};
        },
        1.0);
}

void PaintBud(Canvas& canvas, Vec at, double radius, bool red) {
    const Grid& g = canvas.Painting();
    Mask bud(g);
    Disc(g, bud, at, radius);
    const Vec c = at * g.unit;
    const Colour deep = red ? Colour{0.72, 0.08, 0.22} : Colour{0.90, 0.45, 0.56};
    const Colour light = red ? Colour{0.93, 0.40, 0.50} : Colour{1.0, 0.82, 0.86};
    canvas.Lay(
        bud,
        [&](int x, int y) {
            // Lit from the upper left.
            const Vec p = Vec{x + 0.5, y + 0.5} - c + Vec{g.S(radius) * 0.4, g.S(radius) * 0.4};
            return Mix(light, deep, std::clamp(Length(p) / g.S(radius * 1.4), 0.0, 1.0));
        },
        0.95);
}

Colour InkTone(const Grid& g, int x, int y, double lightness) {
    // Broad pools of wetter, greyer ink plus a fine grain, as sumi soaks unevenly into paper.
    const double pool = SmoothNoise(x / g.S(9.0), y / g.S(9.0), 23);
    const double grain = SmoothNoise(x / g.S(2.0), y / g.S(2.0), 21) - 0.5;
    const double v = 0.06 + lightness + 0.22 * pool * pool + 0.06 * grain;
    return {v, v * 0.97, v * 0.93};
}

}  // namespace

std::vector<Rgb> PaintDecoration(const Font& seal_font, int factor) {
    const Grid g(factor);
    // Warm paper with a faint fibre so the white is not flat.
    Canvas canvas(g, Colour{0.97, 0.95, 0.90});
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const double fibre = SmoothNoise(x / g.S(1.5), y / g.S(6.0), 3) - 0.5;
            Colour& c = canvas.At(x, y);
            c = Mix(c, Colour{0.86, 0.82, 0.74}, 0.10 + 0.10 * fibre);
        }
    }

    // A pale moon behind the branch, washed on rather than outlined.
    {
        Mask moon(g);
        Disc(g, moon, Vec{86, 62}, 34);
        canvas.Lay(
            moon,
            [](int, int) {
                return Colour{0.99, 0.97, 0.92};
            },
            0.9);
    }

    // The old branch rises from the lower left in angular turns, the way plum grows; the young
    // shoots are straight and thin.
    const std::array<Stroke, 4> old_wood{{
        {{-8, 200}, {8, 176}, {22, 150}, {40, 132}, 12, 8, 0.55, 1},
        {{40, 132}, {50, 118}, {62, 104}, {66, 86}, 8, 5, 0.45, 2},
        {{66, 86}, {70, 72}, {80, 62}, {92, 52}, 5, 2.6, 0.35, 3},
        {{40, 132}, {62, 128}, {86, 118}, {106, 122}, 6, 2.2, 0.4, 4},
    }};
    const std::array<Stroke, 6> shoots{{
        {{92, 52}, {96, 40}, {100, 28}, {104, 12}, 2.2, 0.6, 0.1, 5},
        {{66, 90}, {56, 80}, {46, 68}, {38, 52}, 2.4, 0.6, 0.1, 6},
        {{106, 122}, {114, 124}, {120, 128}, {128, 134}, 2, 0.5, 0.1, 7},
        {{80, 62}, {90, 64}, {100, 66}, {112, 70}, 1.8, 0.5, 0.1, 8},
        {{24, 152}, {16, 140}, {10, 128}, {6, 116}, 2.4, 0.6, 0.15, 9},
        {{86, 118}, {88, 108}, {90, 100}, {92, 94}, 1.6, 0.5, 0.1, 10},
    }};
    for (const Stroke& s : old_wood) {
        Mask m(g);
        BrushStroke(g, m, s);
        canvas.Lay(
            m, [&](int x, int y) { return InkTone(g, x, y, 0.0); }, 0.93);
    }
    for (const Stroke& s : shoots) {
        Mask m(g);
        BrushStroke(g, m, s);
        canvas.Lay(
            m, [&](int x, int y) { return InkTone(g, x, y, 0.18); }, 0.9);
    }
    const std::array<Blossom, 9> blossoms{{
        {{48, 122}, 8.0, 0.3, true},
        {{68, 98}, 7.0, 1.1, false},
        {{84, 60}, 7.5, 0.7, true},
        {{98, 36}, 6.5, 0.2, false},
        {{44, 66}, 6.5, 1.4, true},
        {{96, 122}, 7.0, 0.9, false},
        {{104, 70}, 6.0, 0.5, true},
        {{12, 132}, 6.0, 0.1, false},
        {{28, 150}, 5.5, 1.0, true},
    }};
    for (const Blossom& b : blossoms) {
        PaintBlossom(canvas, b);
    }
    PaintBud(canvas, Vec{105, 11}, 2.2, true);
    PaintBud(canvas, Vec{38, 51}, 2.0, false);
    PaintBud(canvas, Vec{128, 134}, 2.0, true);
    PaintBud(canvas, Vec{113, 70}, 1.8, false);
    PaintBud(canvas, Vec{92, 93}, 1.8, true);
    PaintBud(canvas, Vec{6, 115}, 1.9, true);

    // Vermilion seal with 花 cut out of it, lower right where the eye comes to rest.
    {
        constexpr double kLeft = 104;
        constexpr double kTop = 160;
        constexpr double kSide = 24;
        // Thickens the brush hand so the cut lines hold up at the designed size.
        const int bolden = static_cast<int>(std::lround(g.S(0.75)));
        const Colour vermilion{0.80, 0.17, 0.12};
        const int inner = static_cast<int>(g.S(kSide - 6));
        const Coverage flower = seal_font.RenderFitted(U'花', inner, inner, 0);
        const int ox = static_cast<int>(g.S(kLeft + 3));
        const int oy = static_cast<int>(g.S(kTop + 3));
        Mask seal(g);
        for (int y = static_cast<int>(g.S(kTop)); y < static_cast<int>(g.S(kTop + kSide)); ++y) {
            for (int x = static_cast<int>(g.S(kLeft)); x < static_cast<int>(g.S(kLeft + kSide));
                 ++x) {
                double ink = 1.0;
                int cut = 0;
                for (int dy = -bolden; dy <= bolden; ++dy) {
                    for (int dx = -bolden; dx <= bolden; ++dx) {
                        const int fx = x - ox + dx;
                        const int fy = y - oy + dy;
                        if (dx * dx + dy * dy <= bolden * bolden && fx >= 0 && fy >= 0 &&
                            fx < inner && fy < inner) {
                            cut = std::max(cut, int{flower.At(fx, fy)});
                        }
                    }
                }
                ink -= cut / 255.0;
                // Seal paste never prints evenly.
                ink *= 0.82 + 0.18 * SmoothNoise(x / g.S(1.2), y / g.S(1.2), 17);
                seal.Raise(x, y, ink);
            }
        }
        canvas.Lay(
            seal, [&](int, int) { return vermilion; }, 0.95);
    }

    return canvas.Downsample();
}

}  // namespace glyphgen
