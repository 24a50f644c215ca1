// Finding the widget of a control.
#include "control_widgets.h"

namespace jikaban::ui {

// Cells, overlays and the palette are found directly by index, and an index out of range gives
// nullptr without falling through to the scan. Any other id is looked up by comparing the whole
// id, name and index, against each designed control in turn.
QWidget* ControlWidgets::For(ControlId id) const {
    switch (id.name) {
        case Ctl::Picture1:
            return id.index >= 0 && id.index < kCellCount ? cells[id.index] : nullptr;
        case Ctl::Picture3:
            return id.index >= 0 && id.index < kCellCount ? overlays[id.index] : nullptr;
        case Ctl::Picture2:
            return id.index >= 0 && id.index < 10 ? palette[id.index] : nullptr;
        default:
            break;
    }
    for (const auto& [design, widget] : all) {
        if (design->id == id) {
            return widget;
        }
    }
    return nullptr;
}

LabelWidget* ControlWidgets::Label(Ctl name) const {
    // The name's range is checked before the look-up, and the cast assumes the widget registered
    // under a label name is a LabelWidget.
    return static_cast<LabelWidget*>(IsLabel(name) ? For({name, 0}) : nullptr);
}
QLineEdit* ControlWidgets::TextBox(Ctl name) const {
    return static_cast<QLineEdit*>(IsTextBox(name) ? For({name, 0}) : nullptr);
}
QPushButton* ControlWidgets::Button(Ctl name) const {
    return static_cast<QPushButton*>(IsButton(name) ? For({name, 0}) : nullptr);
}

}  // namespace jikaban::ui
