// The player aids drawn on a tile: notes, frames, corners, badges, veil, tint, flashes and the
// focus ring.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>
#include <array>

#include "aids/aids.h"

namespace jikaban::ui {

// The red of a miss, on its cell and on the miss count.
QColor MissRed();

// What a tile shows besides its colour and picture, each mark in a place of its own so that no
// two stack: the edge band's corners hold the cursor, its sides the chosen kanji's frame (or the
// cursor's lines), a given cell's stripes and the notes fill what the band encloses, and washes
// lie under them. The tile's kanji is drawn after its marks, so no mark covers a stroke.
struct TileMarks {
    bool cursor = false;     // the cell the keyboard stands on
    bool highlight = false;  // a cell or overlay holding the chosen kanji
    bool chosen = false;     // the palette tile of the chosen kanji
    bool done = false;       // a palette kanji with every one placed
    bool flash = false;      // the cell of a miss, briefly
    bool given = false;      // a cell the problem filled
    bool veil = false;       // an unfilled cell of a board ended by the tenth miss
    bool wave = false;       // lit by the flash running across a finished board
    bool crowned = false;    // a cell of a finished board, once the flash has passed it
    bool tint = false;       // a cell in the keyboard cursor's row, column or block
    aids::SlotSet notes = 0;
    aids::SlotSet conflicts = 0;  // notes whose kanji already stands in the cell's lines
    friend bool operator==(const TileMarks&, const TileMarks&) = default;
};

// How a note of each palette slot looks: the slot's colour and kanji.
struct NoteLegend {
    std::array<QColor, kKanjiCount> colours;
    std::array<QString, kKanjiCount> kanji;
};

// Draws a tile's marks over `area` at a scale, before its kanji: `ink` is the colour the kanji
// is drawn in, invalid on a tile without one.
void PaintMarks(QPainter& p, const QRect& area, const TileMarks& marks, double scale,
                const NoteLegend& legend, const QColor& ink);

// The "all placed" badge of a palette tile, on the palette only. It has no room beside the
// strokes, so it is drawn under them, as every mark is.
void PaintDoneBadge(QPainter& p, const QRect& area, double scale);

// The colours a note is drawn in, where `count` notes share a cell: the chip of the kanji's
// colour and its outline (invalid for a note drawn as a bare kanji), the kanji's ink, and the
// strike through a note in conflict, its edges and its core.
struct NoteColours {
    QColor chip;
    QColor outline;
    QColor kanji;
    QColor strikeEdge;
    QColor strikeCore;
};
NoteColours NoteColoursFor(int count, const QColor& slotColour, bool conflict);

// The area to draw a tile over for its marks to fill `shown`, the part of it in sight: a tile's
// marks stop short of its last column and row, where its neighbours lie over it.
QRect TileAreaShowing(const QRect& shown, double scale);

// The pixel size of the notes' kanji on a tile holding `count` notes.
int NoteFontPixels(const QRect& tile, int count, double scale);

// The two-tone focus ring, inside `area`'s edge: a dark and a light band, so that one of them
// stands out against any colour around it.
void PaintFocusRing(QPainter& p, const QRect& area, double scale);

}  // namespace jikaban::ui
