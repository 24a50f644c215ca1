// Building the window: one real widget per designed control, captions given their room, and the
// designed tab order.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "control_widgets.h"
#include "pictures.h"
#include "window/form.h"

namespace jikaban::ui {

// Makes every control's widget as a child of `view`, the board's parts over the board, which
// draws them with the notes in `legend`. A button's click is handed to `buttonClicked`, what is
// typed into a text box to `textEdited`, for the model to take as any other input; keys in the
// problem number box go to `view`'s event filter first.
ControlWidgets BuildWindow(Form1& form, PictureCache& cache, const NoteLegend& legend,
                           QWidget& view, const std::function<void(ControlId)>& buttonClicked,
                           const std::function<void(ControlId, const QString&)>& textEdited);

}  // namespace jikaban::ui
