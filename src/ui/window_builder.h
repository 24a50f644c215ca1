// Building the window: one real widget per designed control, captions given their room, and the
// designed tab order.
#pragma once

#include <QWidget>
#include <functional>

#include "control_widgets.h"
#include "pictures.h"
#include "window/form.h"

namespace jikaban::ui {

// Makes every control's widget as a child of `view`, the board's parts over the board, which
// draws them with the notes in `legend`. Typing in a text box goes straight to the
// model; a button's click is handed to `buttonClicked`; keys in the problem number box go to
// `view`'s event filter first.
ControlWidgets BuildWindow(Form1& form, PictureCache& cache, const NoteLegend& legend,
                           QWidget& view, const std::function<void(ControlId)>& buttonClicked);

}  // namespace jikaban::ui
