// Putting every control's widget where the scaled design puts it.
#pragma once

#include "control_widgets.h"
#include "geometry.h"

namespace jikaban::ui {

// How the captions follow a new scale: laid out for it, or, at a step of a resize by the
// window's edge, drawn as last laid out and stretched (LabelWidget::StretchTo).
enum class Captions { LaidOut, Stretched };

// Moves, sizes and scales every control's widget for the geometry.
void PlaceWidgets(const ControlWidgets& widgets, const Geometry& geometry,
                  Captions captions = Captions::LaidOut);

// Lays out again for the scale every caption that PlaceWidgets stretched.
void LayOutCaptions(const ControlWidgets& widgets, double scale);

}  // namespace jikaban::ui
