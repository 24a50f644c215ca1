// The real widget for a picture box: its colour, its picture, and the aids' marks on a tile.
#pragma once

#include <QWidget>

#include "aid_painting.h"
#include "pictures.h"
#include "window/controls.h"

namespace jikaban::ui {

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Tile, Plain };  // Tile: cells, overlays and palette get borders and marks

    PictureBoxWidget(const PictureBox& box, Kind kind, PictureCache& cache, QWidget* parent);

    void SetScale(double scale) { scale_ = scale; }
    // The aids' marks, and how notes look; the legend must outlive the widget.
    void SetMarks(const TileMarks& marks);
    const TileMarks& Marks() const { return marks_; }
    void SetNoteLegend(const NoteLegend* legend) { legend_ = legend; }
    const PictureBox& Box() const { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PictureBox& box_;
    Kind kind_;
    PictureCache& cache_;
    double scale_ = 1.0;
    TileMarks marks_;
    const NoteLegend* legend_ = nullptr;
};

}  // namespace jikaban::ui
