// Placing the widgets where the scaled design puts them, in their scaled fonts.
#include "placement.h"

#include "appearance.h"

namespace jikaban::ui {

void PlaceWidgets(const ControlWidgets& widgets, const Geometry& geometry, Captions captions) {
    const double scale = geometry.Scale();
    // The board is placed first because the board parts below take their rectangles from its
    // PartRect.
    widgets.board->Place(geometry);
    for (const auto& [design, widget] : widgets.all) {
        const ControlId id = design->id;
        const Ctl name = id.name;
        if (layout::IsBoardPart(name)) {
            // Where the board draws it; an overlay's widget lies in its cell's.
            const QPoint parent =
                name == Ctl::Picture3
                    ? widgets.board->PartRect(IdOf(Ctl::Picture1, id.index)).topLeft()
                    : QPoint();
            widget->setGeometry(widgets.board->PartRect(id).translated(-parent));
            continue;
        }
        widget->setGeometry(geometry.Place(design->rect, false));
        if (IsPictureBox(name)) {
            static_cast<PictureBoxWidget*>(widget)->SetScale(scale);
        } else if (IsLabel(name)) {
            auto* label = static_cast<LabelWidget*>(widget);
            // Stretching is only for resize steps; LayOutCaptions lays the labels out properly
            // once the size rests.
            if (captions == Captions::Stretched) {
                label->StretchTo(scale);
            } else {
                label->SetScale(scale);
            }
        } else {
            widget->setFont(DesignFont(design->font, scale));
        }
    }
}

// Sets the scale on every label, including any that were never stretched.
void LayOutCaptions(const ControlWidgets& widgets, double scale) {
    for (const auto& [design, widget] : widgets.all) {
        if (IsLabel(design->id.name)) {
            static_cast<LabelWidget*>(widget)->SetScale(scale);
        }
    }
}

}  // namespace jikaban::ui
