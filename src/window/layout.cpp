// The designed window's tables: positions and sizes in twips, fonts, colours and fixed texts.
#include "layout.h"

#include <algorithm>

#include "puzzle/board.h"

namespace jikaban::layout {
namespace {

// Sizes are in hundredths of a point, so 1125 is 11.25 pt; none of these is bold or italic.
constexpr Font kPt1125{1125, false, false};
constexpr Font kPt1425{1425, false, false};
constexpr Font kPt1575{1575, false, false};
constexpr Font kPt1800{1800, false, false};

// The base entry: font, alignment, text, wrap, look and focus keep their defaults until a later
// helper sets them.
constexpr ControlDesign Box(ControlId id, Rect r, std::optional<Colour> back = {},
                            std::optional<Colour> fore = {}) {
    ControlDesign d;
    d.id = id;
    d.rect = r;
    d.back = back;
    d.fore = fore;
    return d;
}

constexpr ControlDesign Text(ControlId id, Rect r, Font font, Align align, std::string_view text,
                             std::optional<Colour> back = {}, std::optional<Colour> fore = {}) {
    ControlDesign d = Box(id, r, back, fore);
    d.font = font;
    d.align = align;
    d.text = text;
    return d;
}

// Wrapped, Tile and Keyboard each take an entry by value and return it changed, so Build can nest
// them around Box or Text.
constexpr ControlDesign Wrapped(ControlDesign d, Wrap wrap) {
    d.wrap = wrap;
    return d;
}

constexpr ControlDesign Tile(ControlDesign d) {
    d.look = Look::Tile;
    return d;
}

constexpr ControlDesign Keyboard(ControlDesign d, Focus focus, std::string_view spokenName = {}) {
    d.focus = focus;
    d.spokenName = spokenName;
    return d;
}

// The order of the add calls is the stacking order that Controls promises, from the labels at the
// bottom up to the buttons on top. n counts the entries as they are added.
constexpr std::array<ControlDesign, kControlCount> Build() {
    std::array<ControlDesign, kControlCount> t{};
    std::size_t n = 0;
    auto add = [&](ControlDesign d) { t[n++] = d; };

    // Labels lie lowest: the text boxes placed over Label1 and Label4 must stay on top.
    add(Text(IdOf(Ctl::Label1), {6240, 750, 1695, 495}, kPt1575, Align::Left, "第　　　　問"));
    add(Text(IdOf(Ctl::Label2), {1800, 6240, 2295, 255}, kPt1125, Align::Centre, "使用する漢字"));
    // The message line: set in even lines.
    add(Wrapped(Text(IdOf(Ctl::Label3), {6240, 2160, 3495, 735}, Font{1125, true, false},
                     Align::Centre, "", 0x00FFC0C0, 0x000000C0),
                Wrap::Even));
    add(Text(IdOf(Ctl::Label4), {6240, 1680, 2295, 495}, kPt1125, Align::Left,
             "お手つき回数　　　　回"));
    add(Text(IdOf(Ctl::Label5), {5640, 6240, 1455, 375}, kPt1125, Align::Left, "　選択した漢字"));
    // The rules: they run on as designed.
    add(Wrapped(Text(IdOf(Ctl::Label6), {120, 8160, 9735, 975}, Font{1425, true, false},
                     Align::Left, kRulesText, 0x00C0FFC0, 0x00FF8080),
                Wrap::RunOn));
    add(Text(IdOf(Ctl::Label7), {6240, 3240, 855, 495}, kPt1575, Align::Centre, "時間"));
    add(Text(IdOf(Ctl::Label8), {1200, 7680, 6855, 375}, kPt1800, Align::Centre,
             "trobalkギャラリー　パズルコーナー", 0x0000C0C0, 0x0000C000));
    add(Text(IdOf(Ctl::Label9), {6240, 120, 3495, 375}, Font{1425, false, true}, Align::Centre,
             "字花盤", 0x0000C0C0, 0x000000FF));
    add(Text(IdOf(Ctl::Label10), {360, 7320, 9615, 375}, kPt1125, Align::Left,
             "trobalkギャラリーでは、ほかにもいろいろなパズルを公開しています。", {}, 0x0000C000));
    add(Text(IdOf(Ctl::Label11), {2880, 9120, 7095, 375}, kPt1125, Align::Left,
             "https://www.example.invalid/puzzle/　puzzle@example.invalid", {}, 0x00008000));
    add(Text(IdOf(Ctl::Label12), {120, 9120, 2655, 375}, kPt1125, Align::Centre,
             "ご意見ご感想はこちらまで", {}, 0x000080FF));
    add(Text(IdOf(Ctl::Label13), {0, 9480, 9855, 495}, kPt1125, Align::Left,
             "個人で楽しむ範囲でご自由にお使いください。転載はご遠慮ください。２０２６年１２月作成",
             {}, 0x00008080));

    // Bars before the cells: they reach 15 twips into the cells on either side, and the cells lie
    // over them there, as the board draws them.
    constexpr std::array<int, 4> kVerticalLeft{2160, 240, 4080, 6000};
    // The bar members take their index from these arrays, so Picture5 index 0 is the bar at 2160,
    // not the leftmost one. That bar spans 2160 to 2295, which overlaps cell 1560 to 2175 by 15
    // twips and cell 2280 to 2895 by 15 twips.
    constexpr std::array<int, 4> kHorizontalTop{240, 2160, 4080, 6000};
    for (int k = 0; k < 4; ++k) {
        add(Box(IdOf(Ctl::Picture5, k), {kVerticalLeft[k], 240, 135, 5895}));
    }
    for (int k = 0; k < 4; ++k) {
        add(Box(IdOf(Ctl::Picture6, k), {360, kHorizontalTop[k], 5655, 135}));
    }
    // Each overlay is added directly after its own cell. It therefore lies over that cell but
    // under every later cell, and its rect stays relative to the cell.
    for (int i = 0; i < kCellCount; ++i) {
        const Rect cell{kCellPositions[ColumnOf(i)], kCellPositions[RowOf(i)], kCellSize,
                        kCellSize};
        add(Keyboard(Tile(Box(IdOf(Ctl::Picture1, i), cell)), Focus::Cursor));
        add(Keyboard(Tile(Box(IdOf(Ctl::Picture3, i), {0, 0, kCellSize, kCellSize})), Focus::None,
                     "解答"));
    }
    // Slots are 600 apart from 360, so slot 8 starts at 5160. Only slot 7 gets a fore colour.
    for (int k = 0; k < 9; ++k) {
        add(Tile(Box(IdOf(Ctl::Picture2, k), {360 + 600 * k, 6600, kCellSize, kCellSize},
                     kPaletteColours[k],
                     k == 7 ? std::optional<Colour>(kPinkSlotForeColour) : std::nullopt)));
    }
    add(Tile(Box(IdOf(Ctl::Picture2, kSelectionDisplay), {6240, 6600, kCellSize, kCellSize},
                 kSelectionStartColour)));
    add(Box(IdOf(Ctl::Picture9), {7200, 6840, 135, 135}));
    for (int k = 0; k < 9; ++k) {
        // Boxes are 135 wide on a 120 step, so neighbours overlap by 15 twips. Picture7 runs from
        // 7320 to 8415 and Picture8 starts at 8400.
        add(Box(IdOf(Ctl::Picture7, k), {7320 + 120 * k, 6840, 135, 135}));
    }
    for (int k = 0; k < 9; ++k) {
        add(Box(IdOf(Ctl::Picture8, k), {8400 + 120 * k, 6840, 135, 135}));
    }
    add(Box(IdOf(Ctl::Picture4), {7320, 3840, 2055, 2895}));

    // The count and the clock are only read: Tab passes them by.
    add(Keyboard(Text(IdOf(Ctl::Text1), {6600, 720, 735, 420}, kPt1425, Align::Centre, "1"),
                 Focus::Tab, "問題番号"));
    add(Keyboard(Text(IdOf(Ctl::Text2), {7560, 1560, 375, 375}, kPt1125, Align::Centre, ""),
                 Focus::Click, "お手つき回数"));
    add(Keyboard(
        Text(IdOf(Ctl::Text3), {7080, 3120, 2295, 495}, Font{1800, true, false}, Align::Centre, ""),
        Focus::Click, "時間"));
    // The arrow buttons pass an empty Font, size 0, so they use the toolkit's default font.
    add(Keyboard(Text(IdOf(Ctl::Command3), {7800, 600, 375, 375}, {}, Align::Centre, "▲"),
                 Focus::Tab, "問題番号を上げる"));
    add(Keyboard(Text(IdOf(Ctl::Command4), {7800, 960, 375, 375}, {}, Align::Centre, "▼"),
                 Focus::Tab, "問題番号を下げる"));
    add(Keyboard(Text(IdOf(Ctl::Command1), {8400, 600, 1335, 735}, kPt1125, Align::Centre,
                      "問題セット", 0x00008080),
                 Focus::Tab));
    add(Keyboard(
        Text(IdOf(Ctl::Command2), {8400, 1440, 1335, 615}, kPt1125, Align::Centre, "解答を見る"),
        Focus::Tab));

    // 13 labels, 8 bars, 81 cells and 81 overlays, 10 Picture2 members, 19 small boxes, Picture4,
    // 3 text boxes and 4 buttons make kControlCount, 220.
    if (n != t.size()) {
        throw "design table size mismatch";  // a compile-time error in this constexpr build
    }
    return t;
}

// Built during constant evaluation, so an error in the table breaks the build rather than the run.
constexpr std::array<ControlDesign, kControlCount> kControls = Build();

}  // namespace

const std::array<ControlDesign, kControlCount>& Controls() {
    return kControls;
}

// A linear search that returns the first entry with an equal id.
const ControlDesign* Find(ControlId id) {
    for (const auto& d : kControls) {
        if (d.id == id) {
            return &d;
        }
    }
    return nullptr;
}

// The minimum starts at the form size and the maximum at 0, so each board part narrows the result.
// Overlays are skipped because their cell-relative rects would pull the corner to 0. The bars give
// {240, 240, 5895, 5895}, since the bars at 240 and 6000 reach 6135.
Rect BoardRect() {
    int left = kForm.width, top = kForm.height, right = 0, bottom = 0;
    for (const ControlDesign& d : kControls) {
        // An overlay lies inside its cell.
        if (!IsBoardPart(d.id.name) || d.id.name == Ctl::Picture3) {
            continue;
        }
        left = std::min(left, d.rect.left);
        top = std::min(top, d.rect.top);
        right = std::max(right, d.rect.Right());
        bottom = std::max(bottom, d.rect.Bottom());
    }
    return {left, top, right - left, bottom - top};
}

// Only overlays are offset by their parent cell's position; every other rect is already in client
// coordinates. For example, an overlay on the cell in column 0 and row 2 starts at (360, 1560).
Rect ClientRectOf(const ControlDesign& d) {
    Rect r = d.rect;
    if (d.id.name == Ctl::Picture3) {
        r.left += kCellPositions[ColumnOf(d.id.index)];
        r.top += kCellPositions[RowOf(d.id.index)];
    }
    return r;
}

// An id with no entry yields an empty rect at the origin, which Contains no point.
Rect ClientRect(ControlId id) {
    const ControlDesign* d = Find(id);
    return d != nullptr ? ClientRectOf(*d) : Rect{};
}

}  // namespace jikaban::layout
