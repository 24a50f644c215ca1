// The player aids on screen: the marks drawn on a tile (notes, rings, badges, veil, flash, focus)
// and the aids' state handed to the widgets (marks, the miss count's flash, tooltips and names).
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

#include "aids/aids.h"
#include "window/form.h"

namespace jikaban::ui {

struct ControlWidgets;

// What a tile shows besides its colour and picture. Rings keep to the tile's edge, badges to its
// corners; notes fill an empty cell, and the veil, tint and flash lie over the whole tile.
struct TileMarks {
    bool highlight = false;  // a cell or overlay holding the chosen kanji
    bool chosen = false;     // the palette tile of the chosen kanji
    bool done = false;       // a palette kanji with every one placed
    bool flash = false;      // the cell of a miss, briefly
    bool given = false;      // a cell the problem filled
    bool veil = false;       // an unfilled cell of an ended board
    bool tint = false;       // an empty cell in the keyboard cursor's row, column or block
    aids::SlotSet notes = 0;
    friend bool operator==(const TileMarks&, const TileMarks&) = default;
};

// How a note of each palette slot looks: the slot's colour and kanji.
struct NoteLegend {
    std::array<QColor, 9> colours;
    std::array<QString, 9> kanji;
};

// Draws a tile's marks, and its focus ring when it has focus, over `area` at a scale.
void PaintMarks(QPainter& p, const QRectF& area, const TileMarks& marks, bool focus, double scale,
                const NoteLegend& legend);

// The two-tone focus ring, inside `area`'s edge: a dark and a light band, so that one of them
// stands out against any colour around it.
void PaintFocusRing(QPainter& p, const QRectF& area, double scale);

// Gives every tile the marks the aids call for, the miss count its flash, the cells their names
// and the palette tiles their tooltips and names.
class AidPainter {
public:
    const NoteLegend& Legend() const { return legend_; }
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
    // The notes each cell's name was last made with.
    std::array<aids::SlotSet, kCellCount> namedNotes_{};
    bool countFlashing_ = false;
    NoteLegend legend_;
    std::array<PictureRef, 9> legendPictures_{};  // what the legend was made from
};

}  // namespace jikaban::ui
