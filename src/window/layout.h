// The designed window as data: every control's rectangle, font, colours and fixed text, in
// twips (1/1440 inch; 15 twips are one pixel at 96 dpi) from the client area's top left corner.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "colour.h"
#include "controls.h"
#include "full_width.h"
#include "puzzle/problems.h"

namespace jikaban::layout {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    // Half-open, so that neighbours sharing an edge never both contain a point.
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < Right() && y >= top && y < Bottom();
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

inline constexpr int kTwipsPerPixel = 15;

// Every designed font is this family (character set 128, Shift-JIS); size 0 means the
// toolkit's default font.
inline constexpr std::string_view kDesignFamily = "ＭＳ Ｐゴシック";

struct Font {
    int centipoints = 0;  // 1125 is 11.25 pt
    bool bold = false;
    bool italic = false;
    constexpr bool IsDefault() const { return centipoints == 0; }
};

enum class Align : std::uint8_t { Left, Centre };

// How a caption takes more than one line: never (it is condensed onto one line instead), running
// on as far as each line holds, or in lines of even length.
enum class Wrap : std::uint8_t { None, RunOn, Even };

// A tile has a border and shows the aids' marks; a plain picture box shows its picture alone.
enum class Look : std::uint8_t { Plain, Tile };

// How a control takes the keyboard: never, only by a click, by Tab too, or, for the board's
// cells, only the cell the keyboard cursor stands on (the first, at start), so that Tab visits
// the board once.
enum class Focus : std::uint8_t { None, Click, Tab, Cursor };

struct ControlDesign {
    ControlId id;
    // For Picture3 overlays, relative to the parent cell; for everything else, to the client area.
    Rect rect;
    Font font;
    Align align = Align::Left;
    std::optional<Colour> back;  // none: the toolkit's default
    std::optional<Colour> fore;
    std::string_view text;  // caption or initial text
    Wrap wrap = Wrap::None;
    Look look = Look::Plain;
    Focus focus = Focus::None;
    // What a screen reader calls the control where its caption or contents do not say; empty
    // where they do, or where the name follows the game (a cell's, a palette tile's).
    std::string_view spokenName;
};

struct FormDesign {
    std::string_view caption;
    int screenLeft;
    int screenTop;
    int width;  // the client area: every control fits inside it
    int height;
    Colour fore;
};

inline constexpr FormDesign kForm{
    "trobalkギャラリー　字花盤", 1395, 2835, 10215, 10035, 0x00000080};

// Cell positions along a row or down a column: 600 apart within a block, 720 across a bar.
inline constexpr std::array<int, 9> kCellPositions{360,  960,  1560, 2280, 2880,
                                                   3480, 4200, 4800, 5400};
inline constexpr int kCellSize = 615;

// Palette slot colours, slot 0 to 8, and the selection display's colour at start.
inline constexpr std::array<Colour, 9> kPaletteColours{0x000000FF, 0x00FF0000, 0x0000FFFF,
                                                       0x00008000, 0x00FFFF00, 0x00000080,
                                                       0x0000FF00, 0x00FF80FF, 0x000080FF};
inline constexpr Colour kSelectionStartColour = 0x00FFC0C0;
inline constexpr Colour kPinkSlotForeColour = 0x00C0FFC0;  // slot 7; nothing draws with it

// The rules, with the number of problems in the book.
inline constexpr auto kRulesTextBytes =
    Join(Literal("　字花盤　（ＨＰ公開版　全"), FullWidth<puzzle::kProblemCount>(),
         Literal("問）              "
                 "　　　　　　　　　　　　ルール　　"
                 "９Ｘ９のワクに９個の漢字が縦９列・横９列のおよび太線で囲まれた"
                 "３Ｘ３の各ブロックに重複しないように１文字ずつ入ります。"));
inline constexpr std::string_view kRulesText = kRulesTextBytes.View();

inline constexpr std::size_t kControlCount = 220;

// The whole design in stacking order, bottom first: a later control lies over an earlier one
// where they overlap, and each answer overlay directly over its own cell.
const std::array<ControlDesign, kControlCount>& Controls();

// The designed entry of one control; nullptr for a control that has none (the timer).
const ControlDesign* Find(ControlId id);

// The board: its cells, their answer overlays and the bars around and between its blocks, which
// together cover its rectangle whole.
constexpr bool IsBoardPart(Ctl name) {
    return name == Ctl::Picture1 || name == Ctl::Picture3 || name == Ctl::Picture5 ||
           name == Ctl::Picture6;
}
Rect BoardRect();

// A control's rectangle in client-area twips (an overlay's parent offset applied).
Rect ClientRect(ControlId id);
Rect ClientRectOf(const ControlDesign& design);

}  // namespace jikaban::layout
