// Building the window: one real widget per designed control, captions given their room, and the
// designed tab order.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "label_widget.h"
#include "picture_box_widget.h"
#include "pictures.h"
#include "puzzle/board.h"
#include "window/form.h"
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

// The widgets standing for the controls; the view that parents them owns them.
struct ControlWidgets {
    std::array<PictureBoxWidget*, kCellCount> cells{};
    std::array<PictureBoxWidget*, kCellCount> overlays{};
    std::array<PictureBoxWidget*, 10> palette{};
    // Every designed control with its widget, in the design's order.
    std::vector<std::pair<const layout::ControlDesign*, QWidget*>> all;

    // nullptr for the timer or an unknown id.
    QWidget* For(ControlId id) const;
    LabelWidget* Label(Ctl name) const;
    QLineEdit* TextBox(Ctl name) const;
    QPushButton* Button(Ctl name) const;
};

// Makes every control's widget as a child of `view`. Typing in a text box goes straight to the
// model; a button's click is handed to `buttonClicked`; keys in the problem number box go to
// `view`'s event filter first.
ControlWidgets BuildWindow(Form1& form, PictureCache& cache, QWidget& view,
                           const std::function<void(ControlId)>& buttonClicked);

}  // namespace jikaban::ui
