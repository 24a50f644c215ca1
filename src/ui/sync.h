// Widgets brought in line with the model's properties, one reported change at a time.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include "control_widgets.h"
#include "window/controls.h"
#include "window/form.h"

namespace jikaban::ui {

void SyncTextBox(QLineEdit& edit, const TextBox& model);
void SyncButton(QPushButton& button, const CommandButton& model);

// Repaints, shows, hides or refreshes the widget of a control whose property changed. The timer
// has no widget: its owner follows it.
void SyncControl(const ControlWidgets& widgets, Form1& form, ControlId id, Prop prop);

}  // namespace jikaban::ui
