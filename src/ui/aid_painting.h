// The player aids drawn on a tile: notes, rings, badges, veil, tint, flash and the focus ring.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <array>

#include "aids/aids.h"

namespace jikaban::ui {

// The red of a miss, on its cell and on the miss count.
QColor MissRed();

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

}  // namespace jikaban::ui
