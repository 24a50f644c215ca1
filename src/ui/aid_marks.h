// The aids' marks handed to the tiles: what each cell, overlay and palette tile shows besides its
// colour and picture, and how a note of each kanji looks.
#pragma once

#include <array>

#include "aid_painting.h"
#include "aids/aids.h"
#include "control_widgets.h"
#include "window/form.h"
#include "window/picture.h"

namespace jikaban::ui {

class AidMarks {
public:
    const NoteLegend& Legend() const { return legend_; }
    // Gives every tile the marks the aids call for; a tile repaints only when its marks change,
    // a board cell when the board next shows its changes.
    void Apply(const Form1& form, const aids::Derived& derived, const aids::PlayerState& player,
               const ControlWidgets& widgets);

private:
    NoteLegend legend_;
    std::array<PictureRef, kKanjiCount> legendPictures_{};  // what the legend was made from
};

}  // namespace jikaban::ui
