// Setting each cell's pointer from the aids.
#include "pointer_shapes.h"

#include <QCursor>

#include "picture_box_widget.h"

namespace jikaban::ui {

void PointerShapes::Apply(const aids::Derived& derived, const ControlWidgets& widgets) {
    for (int i = 0; i < kCellCount; ++i) {
        const Qt::CursorShape shape = ShapeOf(derived.pointer[i]);
        if (shape == shown_[i]) {
            continue;
        }
        shown_[i] = shape;
        // The answer's overlay is the cell's child and shows the cell's pointer: inert under it.
        widgets.cells[i]->setCursor(shape);
    }
}

}  // namespace jikaban::ui
