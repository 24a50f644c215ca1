// Putting every control's widget where the scaled design puts it.
#pragma once

#include "control_widgets.h"
#include "geometry.h"

namespace jikaban::ui {

// Moves, sizes and scales every control's widget for the geometry.
void PlaceWidgets(const ControlWidgets& widgets, const Geometry& geometry);

}  // namespace jikaban::ui
