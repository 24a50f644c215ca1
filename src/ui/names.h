// What the screen reader and the tooltips say about cells and palette tiles, and the one place
// that keeps those texts up to date.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "aids/aids.h"
#include "control_widgets.h"
#include "window/form.h"
#include "window/picture.h"

namespace jikaban::ui {

// How a cell stands besides its kanji: as the player may play it, given by the board, or left
// empty on a board the tenth miss ended.
enum class CellStanding : std::uint8_t { Open, Given, Ended };

// A board cell: its row, its column, its kanji, and the kanji noted on it
// (「3行4列 空き メモ 梅 桜」); a given says so (「1行1列 蘭 初めから」), and an empty cell of an
// ended board is shut (「1行3列 終了」), its notes no longer shown.
QString CellName(int index, PictureRef picture, CellStanding standing = CellStanding::Open,
                 const QStringList& notes = {});
// A cell's name as the form and the aids have it now, each note whose kanji already stands in
// the cell's row, column or block marked 「（重複）」.
QString CellNameNow(int index, const Form1& form, const aids::Derived& derived,
                    const aids::PlayerState& player);

// Tooltip of a palette slot showing `picture`: its kanji, readings, and how many are still to be
// placed.
QString PaletteToolTip(PictureRef picture, const aids::Progress& progress);

// Owns the cells', the answer's and the palette's screen-reader names and the palette's tooltips:
// each is rebuilt, and so announced, only when what it says changes.
class ScreenNames {
public:
    void Apply(const Form1& form, const aids::Derived& derived, const aids::PlayerState& player,
               const ControlWidgets& widgets);

    // What a cell's name is made of.
    struct CellText {
        PictureRef picture;
        CellStanding standing = CellStanding::Open;
        aids::SlotSet notes = 0;
        aids::SlotSet conflicts = 0;
        friend bool operator==(const CellText&, const CellText&) = default;
    };

private:
    // Slot 9, the selection display, is named by its picture alone.
    struct SlotText {
        PictureRef picture;
        aids::Progress progress{-1, -1};
        friend bool operator==(const SlotText&, const SlotText&) = default;
    };
    std::array<std::optional<CellText>, kCellCount> cellText_{};
    // The kanji each answer piece is named by: none while the answer is hidden, when it is named
    // 解答 alone, as the window was built.
    std::array<PictureRef, kCellCount> answerText_{};
    bool answerNamed_ = false;  // the answer showed when last named
    std::array<std::optional<SlotText>, 10> slotText_{};
};

}  // namespace jikaban::ui
