// Drawing the board's bars, cells and overlays in one widget, each cell through the drawn tiles.
#include "board_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "appearance.h"
#include "window/layout.h"

namespace jikaban::ui {

BoardWidget::BoardWidget(const Form1& form, PictureCache& pictures, const NoteLegend& legend,
                         QWidget* parent)
    : QWidget(parent), form_(form), pictures_(pictures), legend_(legend) {
    // Bars and cells cover the board whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRect BoardWidget::Place(const Geometry& geometry) {
    const QRect board = geometry.Place(layout::BoardRect(), false);
    // Each part placed in the window as any control is, so edges the design shares stay shared.
    const auto inBoard = [&](ControlId id) {
        return geometry.Place(layout::ClientRect(id), false).translated(-board.topLeft());
    };
    QRegion cells;
    for (int i = 0; i < kCellCount; ++i) {
        cellRects_[i] = inBoard(IdOf(Ctl::Picture1, i));
        const QRect overlay = geometry.Place(layout::Find(IdOf(Ctl::Picture3, i))->rect, true);
        overlayRects_[i] = overlay.translated(cellRects_[i].topLeft());
        cells += cellRects_[i];
    }
    for (int i = 0; i < kCellCount; ++i) {
        QRect& shown = shown_[i];
        shown = cellRects_[i];
        if (ColumnOf(i) < kSide - 1) {
            shown.setRight(std::min(shown.right(), cellRects_[i + 1].left() - 1));
        }
        if (RowOf(i) < kSide - 1) {
            shown.setBottom(std::min(shown.bottom(), cellRects_[i + kSide].top() - 1));
        }
        const QRect showing = TileAreaShowing(shown, geometry.Scale());
        const QRect& cell = cellRects_[i];
        const QMargins past(0, 0,
                            shown.right() == cell.right() ? showing.right() - cell.right() : 0,
                            shown.bottom() == cell.bottom() ? showing.bottom() - cell.bottom() : 0);
        cellTiles_[i] = cell + past;
        overlayTiles_[i] = overlayRects_[i] + past;
    }
    for (int k = 0; k < 4; ++k) {
        barRects_[k] = inBoard(IdOf(Ctl::Picture5, k));
        barRects_[4 + k] = inBoard(IdOf(Ctl::Picture6, k));
    }
    for (std::size_t k = 0; k < barRects_.size(); ++k) {
        barShown_[k] = QRegion(barRects_[k]) - cells;
    }
    if (geometry.Scale() != scale_) {
        scale_ = geometry.Scale();
        tiles_.Clear();
    }
    changed_.reset();
    setGeometry(board);
    update();
    return board;
}

QRect BoardWidget::PartRect(ControlId id) const {
    const auto pick = [&id](const auto& rects, int first, int count) {
        return id.index >= 0 && id.index < count ? rects[first + id.index] : QRect();
    };
    switch (id.name) {
        case Ctl::Picture1:
            return pick(cellRects_, 0, kCellCount);
        case Ctl::Picture3:
            return pick(overlayRects_, 0, kCellCount);
        case Ctl::Picture5:
            return pick(barRects_, 0, 4);
        case Ctl::Picture6:
            return pick(barRects_, 4, 4);
        default:
            return {};
    }
}

void BoardWidget::SetMarks(int cell, const TileMarks& onCell, const TileMarks& onOverlay) {
    if (cellMarks_[cell] != onCell) {
        cellMarks_[cell] = onCell;
        changed_.set(cell);
    }
    if (overlayMarks_[cell] != onOverlay) {
        overlayMarks_[cell] = onOverlay;
        if (form_.Picture3[cell].Visible()) {
            changed_.set(cell);
        }
    }
}

void BoardWidget::ShowChanges() {
    if (changed_.none()) {
        return;
    }
    // One region for every changed cell, built in the order a region keeps its rectangles (by
    // rows, then left to right, neighbours within a block as one): adding the cells one by one
    // would cost a pass over the region each.
    std::vector<QRect> rects;
    rects.reserve(kCellCount);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const int i = CellAt(row, column);
            // Before the board is first placed a cell shows nowhere.
            if (!changed_.test(i) || shown_[i].isEmpty()) {
                continue;
            }
            if (!rects.empty() && rects.back().right() + 1 == shown_[i].left() &&
                rects.back().top() == shown_[i].top()) {
                rects.back().setRight(shown_[i].right());
            } else {
                rects.push_back(shown_[i]);
            }
        }
    }
    changed_.reset();
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    update(region);
}

void BoardWidget::PartChanged(ControlId id) {
    if (id.name == Ctl::Picture1 || id.name == Ctl::Picture3) {
        if (id.index >= 0 && id.index < kCellCount) {
            changed_.set(id.index);
        }
    } else if (const QRect bar = PartRect(id); !bar.isNull()) {
        update(bar);
    }
}

void BoardWidget::LegendChanged() {
    tiles_.Clear();
    update();
}

void BoardWidget::PaintCell(QPainter& p, int i) {
    const PictureBox& cell = form_.Picture1[i];
    if (!cell.Visible()) {
        p.fillRect(shown_[i], ToQColor(SystemColour::ButtonFace));
        return;
    }
    tiles_.Paint(p, cellTiles_[i], {cell.BackColor(), cell.Picture(), cellMarks_[i]}, scale_,
                 legend_, pictures_);
    const PictureBox& overlay = form_.Picture3[i];
    if (overlay.Visible()) {
        // An overlay lies over its cell and is clipped by it, as a child widget would be.
        const bool inside = shown_[i].contains(overlayTiles_[i]);
        if (!inside) {
            p.save();
            p.setClipRect(shown_[i], Qt::IntersectClip);
        }
        tiles_.Paint(p, overlayTiles_[i],
                     {overlay.BackColor(), overlay.Picture(), overlayMarks_[i]}, scale_, legend_,
                     pictures_);
        if (!inside) {
            p.restore();
        }
    }
}

void BoardWidget::PaintArea(QPainter& p, const QRect& area) {
    // In the window's stacking order: the bars under the cells, each overlay over its cell. The
    // bars' parts in sight go last, over the tiles drawn past their cells.
    for (int row = 0; row < kSide; ++row) {
        const QRect& first = shown_[CellAt(row, 0)];
        if (first.bottom() < area.top() || first.top() > area.bottom()) {
            continue;
        }
        for (int i = CellAt(row, 0); i < CellAt(row + 1, 0); ++i) {
            if (shown_[i].intersects(area)) {
                PaintCell(p, i);
            }
        }
    }
    for (std::size_t k = 0; k < barRects_.size(); ++k) {
        if (barShown_[k].intersects(area)) {
            const PictureBox& bar = k < 4 ? form_.Picture5[k] : form_.Picture6[k - 4];
            const QColor colour =
                ToQColor(bar.Visible() ? bar.BackColor() : SystemColour::ButtonFace);
            for (const QRect& part : barShown_[k]) {
                p.fillRect(part, colour);
            }
        }
    }
}

void BoardWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRegion& dirty = event->region();
    if (dirty.rectCount() == 1) {
        PaintArea(p, dirty.boundingRect());
        return;
    }
    // A click's region is many rectangles, and a tile is copied fastest under a clip of one:
    // each of the region's rectangles is painted under its own.
    for (const QRect& area : dirty) {
        p.setClipRect(area, Qt::ReplaceClip);
        PaintArea(p, area);
    }
}

}  // namespace jikaban::ui
