// What the screen reader and the tooltips say about cells and palette tiles, and the one place
// that keeps those texts up to date.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "aids/aids.h"
#include "control_widgets.h"
#include "window/form.h"
#include "window/picture.h"

namespace jikaban::ui {

// A board cell: its row, its column, its kanji, and the kanji noted on it
// (「3行4列 空き メモ 梅 桜」).
QString CellName(int index, PictureRef picture, const QStringList& notes = {});

// Tooltip of a palette slot showing `picture`: its kanji, readings, and how many are still to be
// placed.
QString PaletteToolTip(PictureRef picture, const aids::Progress& progress);

// Owns the cells' screen-reader names and the palette's names and tooltips: each is rebuilt, and
// so announced, only when what it says changes.
class ScreenNames {
public:
    void Apply(const Form1& form, const aids::Derived& derived, const aids::PlayerState& player,
               const ControlWidgets& widgets);

private:
    struct CellText {
        PictureRef picture;
        aids::SlotSet notes = 0;
        friend bool operator==(const CellText&, const CellText&) = default;
    };
    // Slot 9, the selection display, is named by its picture alone.
    struct SlotText {
        PictureRef picture;
        aids::Progress progress{-1, -1};
        friend bool operator==(const SlotText&, const SlotText&) = default;
    };
    std::array<std::optional<CellText>, kCellCount> cellText_{};
    std::array<std::optional<SlotText>, 10> slotText_{};
};

}  // namespace jikaban::ui
