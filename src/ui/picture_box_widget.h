// The real widget for a picture box: its colour, its picture, and the aids along a tile's edge.
#pragma once

#include <QWidget>

#include "aid_painting.h"
#include "pictures.h"
#include "window/controls.h"

namespace jikaban::ui {

class PictureBoxWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Tile, Plain };  // Tile: cells, overlays and palette get borders and rings

    PictureBoxWidget(const PictureBox& box, Kind kind, PictureCache& cache, QWidget* parent);

    void SetScale(double scale) { scale_ = scale; }
    void SetRings(const Rings& rings);
    const Rings& CurrentRings() const { return rings_; }
    const PictureBox& Box() const { return box_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const PictureBox& box_;
    Kind kind_;
    PictureCache& cache_;
    double scale_ = 1.0;
    Rings rings_;
};

}  // namespace jikaban::ui
