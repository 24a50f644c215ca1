// The mouse pointer over each board cell: the desktop's own shape for what a click there would
// do, shown before the click.
#pragma once

#include <Qt>
#include <array>

#include "aids/aids.h"
#include "control_widgets.h"

namespace jikaban::ui {

// The hand for a placement, "not allowed" for a miss, the plain arrow for nothing.
constexpr Qt::CursorShape ShapeOf(aids::CellPointer pointer) {
    switch (pointer) {
        case aids::CellPointer::Place:
            return Qt::PointingHandCursor;
        case aids::CellPointer::Miss:
            return Qt::ForbiddenCursor;
        case aids::CellPointer::Inert:
            break;
    }
    return Qt::ArrowCursor;
}

class PointerShapes {
public:
    // Gives each cell the shape the aids call for; a cell's pointer is set only when it changes.
    void Apply(const aids::Derived& derived, const ControlWidgets& widgets);

private:
    std::array<Qt::CursorShape, kCellCount> shown_{};  // Qt::ArrowCursor is 0, every widget's own
};

}  // namespace jikaban::ui
