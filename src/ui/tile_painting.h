// One tile as the window shows it (its colour, the aids' marks, its picture), drawn directly or
// copied from a tile already drawn in the same look.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstddef>
#include <unordered_map>

#include "aid_painting.h"
#include "pictures.h"
#include "window/colour.h"
#include "window/picture.h"

namespace jikaban::ui {

// Everything that decides a tile's pixels at a given size.
struct TileLook {
    Colour back = EmptyCellColour;
    PictureRef picture;
    TileMarks marks;
    friend bool operator==(const TileLook&, const TileLook&) = default;
};

// Draws a tile over `area` at a scale: its colour, the marks under its picture (so that none
// covers a stroke), and the picture.
void PaintTile(QPainter& p, const QRect& area, const TileLook& look, double scale,
               const NoteLegend& legend, PictureCache& pictures);

// Tiles drawn once per look and size, then copied. A click changes the marks of some forty cells
// (the cursor's lines move with it), and copying a drawn tile costs a small part of drawing its
// marks and kanji again; a board at rest shows only a few dozen looks.
class TileImages {
public:
    // Draws the tile at `area` through the images: drawn first if this look and size are new.
    // A device pixel ratio that is not a whole number would put a copied tile between device
    // pixels, so such tiles are drawn directly.
    void Paint(QPainter& p, const QRect& area, const TileLook& look, double scale,
               const NoteLegend& legend, PictureCache& pictures);
    // The notes' legend or the scale changed: every image is out of date.
    void Clear();
    std::size_t Count() const { return images_.size(); }

private:
    struct Key {
        TileLook look;
        int width;
        int height;
        int ratio;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    std::unordered_map<Key, QImage, KeyHash> images_;
    std::size_t bytes_ = 0;
    QImage scratch_;  // where new tiles are drawn
};

}  // namespace jikaban::ui
