// Drawing the aids' marks on tiles.
#include "aid_painting.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "appearance.h"

namespace jikaban::ui {
namespace {

// Widths and sizes at 100 %, in pixels.
constexpr double kRingWidth = 3.0;
constexpr double kFocusBand = 2.0;    // each of the focus ring's two bands
constexpr double kFocusInset = 4.0;   // inside the highlight ring, which it never hides
constexpr double kGivenCorner = 9.0;  // legs of the given cell's corner mark
constexpr double kDoneBadge = 15.0;   // diameter of the "all placed" badge
constexpr double kNoteFontMin = 9.0;  // below this a note's kanji cannot be read: colour only

const QColor kDark(0, 0, 0);
const QColor kLight(255, 255, 255);

void DrawRing(QPainter& p, const QRectF& r, const QColor& colour, double width,
              Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    p.drawRect(r.adjusted(inset, inset, -inset, -inset));
}

QRectF Inset(const QRectF& r, double by) {
    return r.adjusted(by, by, -by, -by);
}

void PaintNotes(QPainter& p, const QRectF& area, aids::SlotSet notes, double unit,
                const NoteLegend& legend) {
    // Slot k sits at row k / 3, column k % 3 of a 3 × 3 grid inside the border.
    const QRectF grid = Inset(area, 1.5 * unit);
    const double step = grid.width() / 3;
    const double gap = unit;
    QFont font(QString::fromLatin1(kSubstituteFamily));
    const double fontPx = std::floor((step - gap) * 0.9);
    font.setPixelSize(static_cast<int>(fontPx));
    p.setFont(font);
    for (int k = 0; k < 9; ++k) {
        if ((notes & (1u << k)) == 0) {
            continue;
        }
        const QRectF patch(grid.left() + (k % 3) * step + gap / 2,
                           grid.top() + (k / 3) * step + gap / 2, step - gap, step - gap);
        p.fillRect(patch, legend.colours[k]);
        if (fontPx >= kNoteFontMin && !legend.kanji[k].isEmpty()) {
            p.setPen(InkOn(legend.colours[k]));
            p.drawText(patch, Qt::AlignCenter, legend.kanji[k]);
        }
    }
}

void PaintGivenCorner(QPainter& p, const QRectF& area, double unit) {
    // A folded corner, dark with a light edge: it reads on every tile colour.
    const double leg = kGivenCorner * unit;
    QPainterPath corner;
    corner.moveTo(area.right() - leg, area.top());
    corner.lineTo(area.right(), area.top());
    corner.lineTo(area.right(), area.top() + leg);
    corner.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(corner, kDark);
    p.setPen(QPen(kLight, unit));
    p.drawLine(QPointF(area.right() - leg, area.top()), QPointF(area.right(), area.top() + leg));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PaintDoneBadge(QPainter& p, const QRectF& area, double unit) {
    // A tick in a light disc at the bottom right corner.
    const double d = kDoneBadge * unit;
    const QRectF disc(area.right() - d - unit, area.bottom() - d - unit, d, d);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kDark, unit));
    p.setBrush(kLight);
    p.drawEllipse(disc);
    QPen tick(kDark, 2.2 * unit);
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    const QPointF a(disc.left() + d * 0.25, disc.top() + d * 0.52);
    const QPointF b(disc.left() + d * 0.43, disc.top() + d * 0.70);
    const QPointF c(disc.left() + d * 0.76, disc.top() + d * 0.30);
    p.drawPolyline(std::array{a, b, c}.data(), 3);
    p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

QColor MissRed() {
    return {230, 0, 0};
}

void PaintFocusRing(QPainter& p, const QRectF& area, double scale) {
    const double band = kFocusBand * std::max(1.0, scale);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawRing(p, area, kDark, band);
    DrawRing(p, Inset(area, band), kLight, band);
}

void PaintMarks(QPainter& p, const QRectF& area, const TileMarks& marks, bool focus, double scale,
                const NoteLegend& legend) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const double unit = std::max(1.0, scale);
    if (marks.tint) {
        p.fillRect(area, QColor(90, 120, 230, 36));
    }
    if (marks.notes != 0) {
        PaintNotes(p, area, marks.notes, unit, legend);
    }
    if (marks.veil) {
        p.fillRect(area, QColor(255, 255, 255, 150));
    }
    if (marks.given) {
        PaintGivenCorner(p, area, unit);
    }
    DrawRing(p, area, QColor(64, 64, 64, 150), std::max(1.0, std::floor(scale)));
    if (marks.done) {
        PaintDoneBadge(p, area, unit);
    }
    if (marks.chosen) {
        // Heavier than the highlight on the cells, and on the palette only.
        DrawRing(p, area, kDark, 4 * unit);
        DrawRing(p, Inset(area, 4 * unit), kLight, 2 * unit);
    }
    if (marks.highlight) {
        // Black outside, white inside: it reads on every tile colour.
        DrawRing(p, area, kDark, kRingWidth * unit);
        DrawRing(p, Inset(area, kRingWidth * unit), kLight, unit);
    }
    if (marks.flash) {
        QColor veil = MissRed();
        veil.setAlpha(150);
        p.fillRect(area, veil);
        DrawRing(p, area, MissRed(), kRingWidth * unit);
    }
    if (focus) {
        PaintFocusRing(p, Inset(area, kFocusInset * unit), scale);
    }
}

}  // namespace jikaban::ui
