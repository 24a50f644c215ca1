// Placing the widgets where the scaled design puts them, in their scaled fonts.
#include "placement.h"

#include "appearance.h"

namespace jikaban::ui {

void PlaceWidgets(const ControlWidgets& widgets, const Geometry& geometry) {
    const double scale = geometry.Scale();
    for (const auto& [design, widget] : widgets.all) {
        const Ctl name = design->id.name;
        widget->setGeometry(geometry.Place(design->rect, name == Ctl::Picture3));
        if (IsPictureBox(name)) {
            static_cast<PictureBoxWidget*>(widget)->SetScale(scale);
        } else if (IsLabel(name)) {
            static_cast<LabelWidget*>(widget)->SetScale(scale);
        } else {
            widget->setFont(DesignFont(design->font, scale));
        }
    }
}

}  // namespace jikaban::ui
