// Drawing the aids' marks on tiles.
#include "aid_painting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <tuple>

#include "appearance.h"

namespace jikaban::ui {
namespace {

// Sizes at 100 %, in pixels of a 41-pixel tile; every mark scales with its tile.
constexpr double kBandDark = 2.0;           // the edge band's outer, dark part
constexpr double kBandLight = 1.0;          // and its inner, light one
constexpr double kCornerLeg = 11.0;         // how far the cursor's corners reach along each side
constexpr double kGivenStripePeriod = 4.0;  // the given cell's stripes: one every so many
constexpr double kGivenStripeWidth = 1.0;
constexpr int kGivenStripeAlpha = 115;  // of 255: the ink's share over the tile's colour
constexpr double kChosenDark = 4.0;     // the chosen palette tile's heavier frame
constexpr double kChosenLight = 2.0;
constexpr double kDoneBadge = 13.0;  // diameter of the "all placed" badge
constexpr double kOverlap = 1.0;     // neighbours and bars cover a tile's last column and row
constexpr int kNoteFontMin = 6;      // below this many pixels a note's kanji is left out
constexpr int kMostNoteKanji = 4;    // more notes than this are chips of their kanji's colour
constexpr int kChipKanjiMin = 11;    // a chip shows its kanji from this many pixels on
constexpr int kChipLeast = 4;        // a chip's third of the cell, at least
constexpr double kChipGap = 1.0;     // between a chip's edge and its third of the cell
constexpr double kChipOutline = 1.0;

const QColor kDark(0, 0, 0);
const QColor kLight(255, 255, 255);
// The cursor's lines: the tint's blue, and an empty cell's grey washed with it, as one colour (a
// wash would cost a blend per pixel). The washed grey was picked by eye, from 35 % of the way to
// the blue in red to 39 % in blue, so no one blend gives it; the build holds each of its channels
// between the grey's and the blue's, so that a new blue cannot leave it behind.
constexpr Colour Rgb(int red, int green, int blue) {
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue) << 16;
}
constexpr Colour kTintBlueRgb = Rgb(30, 80, 220);
constexpr Colour kTintedEmptyRgb = Rgb(135, 150, 203);
constexpr bool WashedTowards(Colour washed, Colour from, Colour to) {
    for (const auto channel : {RedOf, GreenOf, BlueOf}) {
        if (channel(washed) <= std::min(channel(from), channel(to)) ||
            channel(washed) >= std::max(channel(from), channel(to))) {
            return false;
        }
    }
    return true;
}
static_assert(WashedTowards(kTintedEmptyRgb, EmptyCellColour, kTintBlueRgb));
constexpr QColor kTintBlue(RedOf(kTintBlueRgb), GreenOf(kTintBlueRgb), BlueOf(kTintBlueRgb));
constexpr QColor kTintedEmpty(RedOf(kTintedEmptyRgb), GreenOf(kTintedEmptyRgb),
                              BlueOf(kTintedEmptyRgb));
const QColor kWaveGold(255, 200, 0);
const QColor kCrownDark(150, 95, 0);
// A note in conflict, red but dark enough to read on an empty cell and on the cursor's lines.
const QColor kConflictInk(100, 0, 0);

// A length at a scale in whole pixels: never less than one for a mark's main line, and none for
// a secondary one that would be thinner than three quarters of a pixel.
int Px(double atFull, double scale) {
    return std::max(1, static_cast<int>(std::lround(atFull * scale)));
}
int Secondary(double atFull, double scale) {
    return static_cast<int>(std::floor(atFull * scale + 0.25));
}

int Overlap(double scale) {
    return static_cast<int>(std::lround(kOverlap * scale));
}

// The part of a tile its neighbours leave in sight.
QRect Visible(const QRect& tile, double scale) {
    return tile.adjusted(0, 0, -Overlap(scale), -Overlap(scale));
}

// The edge band: its dark and light widths, never more than a sixth of the tile each.
struct Band {
    int dark;
    int light;
    int Whole() const { return dark + light; }
};
Band EdgeBand(const QRect& visible, double scale) {
    const int most = std::max(1, visible.width() / 6);
    return {std::min(most, Px(kBandDark, scale)), std::min(most, Secondary(kBandLight, scale))};
}

// A frame `width` thick inside `r`, from filled whole-pixel bands: a stroked pen, or a fraction
// of a pixel, costs several times as much per tile.
void FillFrame(QPainter& p, const QRect& r, int width, const QColor& colour) {
    if (width <= 0) {
        return;
    }
    p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width), colour);
    p.fillRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width),
               colour);
}

// The whole edge band in two tones, the outer one outside.
void FillBand(QPainter& p, const QRect& visible, const Band& band, const QColor& outer,
              const QColor& inner) {
    FillFrame(p, visible, band.dark, outer);
    FillFrame(p, visible.adjusted(band.dark, band.dark, -band.dark, -band.dark), band.light, inner);
}

// The band's four corner pieces, `leg` long along each side, or the four side pieces between
// them.
void FillBandPieces(QPainter& p, const QRect& visible, const Band& band, int leg, bool corners,
                    const QColor& outer, const QColor& inner) {
    const std::array<std::tuple<int, int, QColor>, 2> tones{
        std::tuple{0, band.dark, outer}, std::tuple{band.dark, band.light, inner}};
    for (const auto& [depth, w, colour] : tones) {
        if (w <= 0) {
            continue;
        }
        const QRect f = visible.adjusted(depth, depth, -depth, -depth);
        const int l = leg - depth;  // both tones end where the legs end
        const int right = f.right() + 1, bottom = f.bottom() + 1;
        if (corners) {
            for (const QPoint& c : {f.topLeft(), QPoint(right - l, f.top()),
                                    QPoint(f.left(), bottom - w), QPoint(right - l, bottom - w)}) {
                p.fillRect(QRect(c, QSize(l, w)), colour);
            }
            for (const QPoint& c : {QPoint(f.left(), f.top() + w), QPoint(right - w, f.top() + w),
                                    QPoint(f.left(), bottom - l), QPoint(right - w, bottom - l)}) {
                p.fillRect(QRect(c, QSize(w, l - w)), colour);
            }
        } else {
            const int across = f.width() - 2 * l, down = f.height() - 2 * l;
            p.fillRect(QRect(f.left() + l, f.top(), across, w), colour);
            p.fillRect(QRect(f.left() + l, bottom - w, across, w), colour);
            p.fillRect(QRect(f.left(), f.top() + l, w, down), colour);
            p.fillRect(QRect(right - w, f.top() + l, w, down), colour);
        }
    }
}

QRect NotesArea(const QRect& tile, double scale) {
    const QRect visible = Visible(tile, scale);
    const int band = EdgeBand(visible, scale).Whole();
    return visible.adjusted(band, band, -band, -band);
}

int NoteColumns(int count) {
    return count <= 1 ? 1 : count <= 4 ? 2 : 3;
}

// A note struck through on the slant, where no stroke of a kanji runs: dark edges round a light
// core, which reads on the cell and on every chip colour.
void StrikeNote(QPainter& p, const QRectF& box, double scale, const NoteColours& c) {
    const double in = box.width() / 8;
    const QLineF slash(box.bottomLeft() + QPointF(in, -in), box.topRight() + QPointF(-in, in));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c.strikeEdge, 3 * std::max(1.0, scale), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(slash);
    p.setPen(QPen(c.strikeCore, std::max(1.0, scale), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(slash);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Up to four notes are kanji in slot order, one large or in a 2 × 2 grid. More are chips of
// their kanji's palette colour, each in its slot's place of a 3 × 3 grid, with the kanji on it
// where it is large enough to read: at a third of a cell a kanji's strokes run together, and
// the colour tells the nine apart. A note whose kanji already stands in the cell's lines is
// struck through.
void PaintNotes(QPainter& p, const QRect& tile, const TileMarks& marks, double scale,
                const NoteLegend& legend) {
    const int count = std::popcount(static_cast<unsigned>(marks.notes));
    const int px = NoteFontPixels(tile, count, scale);
    const bool chips = count > kMostNoteKanji;
    if (px < (chips ? kChipLeast : kNoteFontMin)) {
        return;  // a few pixels of ink or colour would read as a smudge
    }
    const QRectF area = NotesArea(tile, scale);
    const int columns = NoteColumns(count);
    const int rows = (count + columns - 1) / columns;
    const double step = std::min(area.width(), area.height()) / columns;
    const QPointF origin(area.left(), chips ? area.top() : area.center().y() - rows * step / 2);
    const int gap = Px(kChipGap, scale);
    const int outline = Px(kChipOutline, scale);
    // On a chip the kanji keeps clear of its outline, so that the colour shows round it; whether
    // it is large enough to read is a matter of device pixels.
    const int kanjiPx = chips ? static_cast<int>(step) - 2 * (gap + outline) - 1 : px;
    const bool kanjiShown =
        chips ? kanjiPx * p.deviceTransform().m11() >= kChipKanjiMin : kanjiPx >= kNoteFontMin;
    if (kanjiShown) {
        QFont font(QString::fromLatin1(kSubstituteFamily));
        font.setPixelSize(kanjiPx);
        p.setFont(font);
    }
    int n = 0;
    for (int k = 0; k < kKanjiCount; ++k) {
        if ((marks.notes & (1u << k)) == 0) {
            continue;
        }
        const int place = chips ? k : n++;
        const QRectF box(origin.x() + (place % columns) * step,
                         origin.y() + (place / columns) * step, step, step);
        const bool conflict = (marks.conflicts & (1u << k)) != 0;
        const NoteColours c = NoteColoursFor(count, legend.colours[k], conflict);
        if (chips) {
            const QRect chip = box.adjusted(gap, gap, -gap, -gap).toRect();
            p.fillRect(chip, c.outline);
            p.fillRect(chip.adjusted(outline, outline, -outline, -outline), c.chip);
        }
        if (kanjiShown) {
            p.setPen(c.kanji);
            p.drawText(box, Qt::AlignCenter, legend.kanji[k]);
        }
        if (conflict) {
            StrikeNote(p, box, scale, c);
        }
    }
}

// Fine diagonal stripes of the ink's colour across what the edge band encloses: a given kanji
// stands on a ruled ground, a placed one on its plain colour, which tells them apart across a
// board on every tile colour. Drawn under the kanji, as every mark is, so no stroke is covered.
void PaintGivenStripes(QPainter& p, const QRect& inside, double scale, const QColor& ink) {
    QColor tone = ink;
    tone.setAlpha(kGivenStripeAlpha);
    // Never closer than every third pixel: denser, the stripes would read as a change of colour.
    const int period = std::max(3, Px(kGivenStripePeriod, scale));
    p.save();
    p.setClipRect(inside, Qt::IntersectClip);
    p.setPen(QPen(tone, Px(kGivenStripeWidth, scale), Qt::SolidLine, Qt::FlatCap));
    const int h = inside.height();
    for (int x = inside.left() - h; x <= inside.right() + period; x += period) {
        p.drawLine(QPoint(x, inside.bottom() + 1), QPoint(x + h + 1, inside.top()));
    }
    p.restore();
}

void PaintVeil(QPainter& p, const QRect& visible, double scale) {
    // Dark, crossed out in red: a cell the tenth miss left unfilled.
    p.fillRect(visible, QColor(60, 60, 68));
    const int inset = 2 * EdgeBand(visible, scale).Whole();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(MissRed(), Px(kBandDark, scale), Qt::SolidLine, Qt::FlatCap));
    const QRectF x = QRectF(visible).adjusted(inset, inset, -inset, -inset);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QColor MissRed() {
    return {230, 0, 0};
}

NoteColours NoteColoursFor(int count, const QColor& slotColour, bool conflict) {
    NoteColours c;
    if (count > kMostNoteKanji) {
        c.chip = slotColour;
        c.outline = kDark;
        c.kanji = InkOn(slotColour);
    } else {
        c.kanji = conflict ? kConflictInk : kDark;
    }
    c.strikeEdge = kDark;
    c.strikeCore = kLight;
    return c;
}

QRect TileAreaShowing(const QRect& shown, double scale) {
    return shown.adjusted(0, 0, Overlap(scale), Overlap(scale));
}

int NoteFontPixels(const QRect& tile, int count, double scale) {
    const QRect area = NotesArea(tile, scale);
    return std::min(area.width(), area.height()) / NoteColumns(count);
}

void PaintDoneBadge(QPainter& p, const QRect& area, double scale) {
    // A tick in a light disc at the bottom right, inside the chosen tile's frame.
    const QRect visible = Visible(area, scale);
    const double d = std::min(Px(kDoneBadge, scale), visible.width() / 3);
    // Clear of the chosen frame by its outline's smoothing too.
    const double inset = Px(kChosenDark, scale) + Secondary(kChosenLight, scale) + 1;
    const QRectF disc(visible.right() + 1 - inset - d, visible.bottom() + 1 - inset - d, d, d);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kDark, std::max(0.5, scale)));
    p.setBrush(kLight);
    p.drawEllipse(disc);
    QPen tick(kDark, std::max(0.5, 2 * scale));
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    const std::array points{QPointF(disc.left() + d * 0.25, disc.top() + d * 0.52),
                            QPointF(disc.left() + d * 0.43, disc.top() + d * 0.70),
                            QPointF(disc.left() + d * 0.76, disc.top() + d * 0.30)};
    p.drawPolyline(points.data(), 3);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PaintFocusRing(QPainter& p, const QRect& area, double scale) {
    const int band = Px(2, scale);
    FillFrame(p, area, band, kDark);
    FillFrame(p, area.adjusted(band, band, -band, -band), band, kLight);
}

void PaintMarks(QPainter& p, const QRect& area, const TileMarks& marks, double scale,
                const NoteLegend& legend, const QColor& ink) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect visible = Visible(area, scale);
    // The grid line every tile draws along its top and left: its neighbours cover the others.
    const int hair = std::max(1, static_cast<int>(scale));
    const QColor grid(96, 96, 96);
    p.fillRect(QRect(area.left(), area.top(), area.width(), hair), grid);
    p.fillRect(QRect(area.left(), area.top() + hair, hair, area.height() - hair), grid);
    if (marks.veil) {
        PaintVeil(p, visible, scale);
        return;
    }
    const Band band = EdgeBand(visible, scale);
    if (marks.tint && !ink.isValid()) {
        p.fillRect(visible, kTintedEmpty);
    }
    if (marks.crowned) {
        // A finished board framed in gold, cell by cell: dark outside, so that it shows on the
        // yellow tiles too.
        FillBand(p, visible, band, kCrownDark, kWaveGold);
    }
    if (marks.wave) {
        p.fillRect(visible, QColor(255, 255, 255, 170));
        FillBand(p, visible, band, kWaveGold, kWaveGold);
    }
    if (marks.flash) {
        QColor red = MissRed();
        red.setAlpha(150);
        p.fillRect(visible, red);
        FillBand(p, visible, band, MissRed(), MissRed());
    } else if (marks.tint && !marks.highlight) {
        // A cursor's line: the whole band (the cursor itself is never tinted).
        FillBand(p, visible, band, kTintBlue, kLight);
    } else {
        // The band's sides hold the chosen kanji's frame, its corners the cursor (light outside
        // where the frame is dark, so that the two read apart where they meet) or the cursor's
        // line.
        const int leg = std::min(Px(kCornerLeg, scale), visible.width() / 3);
        if (marks.highlight) {
            FillBandPieces(p, visible, band, leg, false, kDark, kLight);
        }
        if (marks.cursor) {
            FillBandPieces(p, visible, band, leg, true, kLight, kDark);
        } else if (marks.tint) {
            FillBandPieces(p, visible, band, leg, true, kTintBlue, kLight);
        }
    }
    if (marks.notes != 0) {
        PaintNotes(p, area, marks, scale, legend);
    }
    if (marks.given) {
        PaintGivenStripes(p, NotesArea(area, scale), scale, ink.isValid() ? ink : kDark);
    }
    if (marks.chosen) {
        // Heavier than any cell's marks, and on the palette only.
        const int dark = Px(kChosenDark, scale);
        FillFrame(p, visible, dark, kDark);
        FillFrame(p, visible.adjusted(dark, dark, -dark, -dark), Secondary(kChosenLight, scale),
                  kLight);
    }
}

}  // namespace jikaban::ui
