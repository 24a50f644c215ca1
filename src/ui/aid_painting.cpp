// Drawing the aids' rings and applying the aids' state to the tiles.
#include "aid_painting.h"

#include <algorithm>
#include <cmath>

#include "names.h"
#include "window_builder.h"

namespace jikaban::ui {
namespace {

// The rings' width at 100 %, in pixels.
constexpr double kRingWidth = 3.0;

void DrawRing(QPainter& p, const QRectF& r, const QColor& colour, double width,
              Qt::PenStyle style) {
    QPen pen(colour, width, style);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    p.drawRect(r.adjusted(inset, inset, -inset, -inset));
}

}  // namespace

void PaintRings(QPainter& p, const QRectF& area, const Rings& rings, bool focus, double scale) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const double unit = std::max(1.0, scale);
    DrawRing(p, area, QColor(64, 64, 64, 150), std::max(1.0, std::floor(scale)), Qt::SolidLine);
    if (rings.done) {
        DrawRing(p, area, QColor(20, 20, 20), kRingWidth * unit / 1.5, Qt::DashLine);
    }
    if (rings.highlight) {
        // Black outside, white inside: it reads on every tile colour.
        DrawRing(p, area, QColor(0, 0, 0), kRingWidth * unit, Qt::SolidLine);
        const double in = kRingWidth * unit;
        DrawRing(p, area.adjusted(in, in, -in, -in), QColor(255, 255, 255), unit, Qt::SolidLine);
    }
    if (rings.flash) {
        DrawRing(p, area, QColor(230, 0, 0), kRingWidth * unit, Qt::SolidLine);
    }
    if (focus) {
        DrawRing(p, area.adjusted(unit, unit, -unit, -unit), QColor(0, 90, 255), 2 * unit,
                 Qt::DotLine);
    }
}

void AidPainter::Apply(const Form1& form, const aids::Aids& aids, const ControlWidgets& widgets) {
    for (int i = 0; i < 81; ++i) {
        Rings r;
        r.highlight = aids.Highlighted(i);
        r.flash = i == aids.FlashCell();
        widgets.cells[i]->SetRings(r);
        Rings o;
        o.highlight = aids.OverlayHighlighted(i);
        widgets.overlays[i]->SetRings(o);
    }
    for (int k = 0; k < 9; ++k) {
        const aids::Progress progress = aids.SlotProgress(k);
        Rings r;
        r.done = progress.Done();
        widgets.palette[k]->SetRings(r);
        const SlotText text{form.Picture2[k].Picture(), progress};
        if (text == slotText_[k]) {
            continue;
        }
        slotText_[k] = text;
        widgets.palette[k]->setToolTip(PaletteToolTip(form, aids, k));
        const puzzle::GlyphInfo* g = GlyphOf(text.picture);
        widgets.palette[k]->setAccessibleName(g != nullptr ? FromUtf8(g->kanji) : QString());
    }
    const SlotText selection{form.Picture2[9].Picture()};
    if (selection != slotText_[9]) {
        slotText_[9] = selection;
        const puzzle::GlyphInfo* sel = GlyphOf(selection.picture);
        widgets.palette[9]->setAccessibleName(
            QStringLiteral("選択した漢字 %1")
                .arg(sel != nullptr ? FromUtf8(sel->kanji) : QStringLiteral("なし")));
    }
}

}  // namespace jikaban::ui
