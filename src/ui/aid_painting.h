// The player aids on screen: the rings drawn along a tile's edge, and the aids' state handed to
// the widgets (rings, palette tooltips and names).
#pragma once

#include <QPainter>
#include <QRectF>
#include <array>
#include <optional>

#include "aids/aids.h"
#include "window/form.h"

namespace jikaban::ui {

struct ControlWidgets;

// Rings drawn along a tile's edge; they never cover the tile's centre.
struct Rings {
    bool highlight = false;  // holds the chosen kanji
    bool done = false;       // a palette kanji with every one placed
    bool flash = false;      // the cell of a miss, briefly
    friend bool operator==(const Rings&, const Rings&) = default;
};

// Draws a tile's rings, and its focus ring when it has focus, over `area` at a scale.
void PaintRings(QPainter& p, const QRectF& area, const Rings& rings, bool focus, double scale);

// Gives every tile the rings the aids call for, and the palette tiles their tooltips and names.
class AidPainter {
public:
    void Apply(const Form1& form, const aids::Aids& aids, const ControlWidgets& widgets);

private:
    // What each palette tile's tooltip and accessible name were last made from (slot 9: the
    // selection display's name): they are rebuilt, and announced, only when this changes.
    struct SlotText {
        PictureRef picture;
        aids::Progress progress{-1, -1};
        friend bool operator==(const SlotText&, const SlotText&) = default;
    };
    std::array<std::optional<SlotText>, 10> slotText_{};
};

}  // namespace jikaban::ui
