// The real widget for a picture box off the board: its colour, its picture, and the aids' marks
// on a palette tile.
#pragma once

#include <QWidget>

#include "aid_painting.h"
#include "pictures.h"
#include "window/controls.h"

namespace jikaban::ui {

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Tile, Plain };  // Tile: a palette tile, with its marks

    PictureBoxWidget(const PictureBox& box, Kind kind, PictureCache& cache, QWidget* parent);

    void SetScale(double scale) { scale_ = scale; }
    // The aids' marks (never notes: those are the board's).
    void SetMarks(const TileMarks& marks);
    const TileMarks& Marks() const { return marks_; }
    const PictureBox& Box() const { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PictureBox& box_;
    Kind kind_;
    PictureCache& cache_;
    double scale_ = 1.0;
    TileMarks marks_;
};

}  // namespace jikaban::ui
