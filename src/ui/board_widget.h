// The board drawn in one widget: the bars around and between its blocks, its cells and their
// answer overlays, with the aids' marks.
#pragma once

#include <QRegion>
#include <QWidget>
#include <array>
#include <bitset>

#include "aid_painting.h"
#include "geometry.h"
#include "pictures.h"
#include "puzzle/board.h"
#include "tile_painting.h"
#include "window/form.h"

namespace jikaban::ui {

// The cells, overlays and bars keep a widget each, stacked above the board, for what a widget
// gives them (the keyboard focus, the screen reader's names, tooltips, the pointer's shape), but
// those widgets draw nothing: the board draws every part. A click repaints some forty cells, and
// one widget drawing them through one painter costs a fraction of forty widgets each clipped
// against the window's two hundred others.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    // The legend must outlive the board.
    BoardWidget(const Form1& form, PictureCache& pictures, const NoteLegend& legend,
                QWidget* parent);

    // Moves the board to where the geometry puts it; returns its rectangle in the window.
    QRect Place(const Geometry& geometry);
    // A part's rectangle in the board's pixels, an overlay's over its cell.
    QRect PartRect(ControlId id) const;

    // The aids' marks on a cell and on its overlay. A change is only noted; ShowChanges repaints
    // every cell noted since, in one go.
    void SetMarks(int cell, const TileMarks& onCell, const TileMarks& onOverlay);
    void ShowChanges();
    const TileMarks& CellMarks(int cell) const { return cellMarks_[cell]; }
    const TileMarks& OverlayMarks(int cell) const { return overlayMarks_[cell]; }
    // A cell's, overlay's or bar's colour, picture or visibility changed in the form: a bar
    // repaints, a cell is noted for ShowChanges.
    void PartChanged(ControlId id);
    // The notes' legend changed: every note is drawn again.
    void LegendChanged();
    // The pictures at the current size were drawn again (smoothly, after a resize): the tiles
    // made from them are out of date. The caller repaints.
    void PicturesChanged() { tiles_.Clear(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintCell(QPainter& p, int cell);
    // The bars and cells over `area`, which the painter's clip already bounds.
    void PaintArea(QPainter& p, const QRect& area);

    const Form1& form_;
    PictureCache& pictures_;
    const NoteLegend& legend_;
    TileImages tiles_;
    double scale_ = 1.0;
    std::array<QRect, kCellCount> cellRects_{};
    std::array<QRect, kCellCount> overlayRects_{};
    // What shows of each cell: its neighbour to the right and the one below lie over its last
    // column and row. Drawn only there, no two cells share a pixel, so a changed cell is
    // repainted without its neighbours.
    std::array<QRect, kCellCount> shown_{};
    // Where each cell's and overlay's tile is drawn: beside a bar, past the cell by the column or
    // row a neighbour would cover, so that its marks reach the edge in sight; the bar is drawn
    // over what lies beyond.
    std::array<QRect, kCellCount> cellTiles_{};
    std::array<QRect, kCellCount> overlayTiles_{};
    std::array<QRect, 8> barRects_{};    // the vertical bars, then the horizontal ones
    std::array<QRegion, 8> barShown_{};  // what the cells leave of them, drawn after the cells
    std::array<TileMarks, kCellCount> cellMarks_{};
    std::array<TileMarks, kCellCount> overlayMarks_{};
    std::bitset<kCellCount> changed_;
};

}  // namespace jikaban::ui
