// Every text the window shows now, for the font tests: captions, boxes, buttons, tooltips, title.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "ui/form_view.h"
#include "window/layout.h"

namespace jikaban::testing {

inline QString ShownText(const ui::FormView& view) {
    QString all;
    for (const layout::ControlDesign& d : layout::Controls()) {
        const QWidget* w = view.WidgetFor(d.id);
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            all += label->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            all += edit->text();
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            all += button->text();
        }
    }
    for (int slot = 0; slot < 9; ++slot) {
        all += view.PaletteToolTip(slot);
    }
    return all + view.windowTitle();
}

}  // namespace jikaban::testing
