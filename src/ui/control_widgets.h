// The widgets standing for the designed controls, found by control id.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "board_widget.h"
#include "label_widget.h"
#include "picture_box_widget.h"
#include "puzzle/board.h"
#include "window/controls.h"
#include "window/layout.h"

namespace jikaban::ui {

inline bool IsPictureBox(Ctl name) {
    return name >= Ctl::Picture1 && name <= Ctl::Picture9;
}
inline bool IsTextBox(Ctl name) {
    return name >= Ctl::Text1 && name <= Ctl::Text3;
}
inline bool IsButton(Ctl name) {
    return name >= Ctl::Command1 && name <= Ctl::Command4;
}
inline bool IsLabel(Ctl name) {
    return name >= Ctl::Label1 && name <= Ctl::Label13;
}

// The view that parents the widgets owns them.
struct ControlWidgets {
    // The board draws its cells, overlays and bars; their widgets, above it, draw nothing.
    BoardWidget* board = nullptr;
    std::array<QWidget*, kCellCount> cells{};
    std::array<QWidget*, kCellCount> overlays{};
    std::array<PictureBoxWidget*, 10> palette{};
    // Every designed control with its widget, in the design's order.
    std::vector<std::pair<const layout::ControlDesign*, QWidget*>> all;

    // nullptr for the timer or an unknown id.
    QWidget* For(ControlId id) const;
    LabelWidget* Label(Ctl name) const;
    QLineEdit* TextBox(Ctl name) const;
    QPushButton* Button(Ctl name) const;
};

}  // namespace jikaban::ui
