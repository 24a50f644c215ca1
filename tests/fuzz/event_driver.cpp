// The event driver: input bytes choose each event and its arguments; the expected state follows
// from the game's rules alone, never from the handlers' or the aids' code.
#include "event_driver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "play/text_rules.h"
#include "puzzle/problems.h"
#include "window/layout.h"

namespace jikaban::fuzz {
namespace {

// A game ends on the tenth miss, so the window's miss count must stay within 0..kMissLimit.
constexpr int kMissLimit = 10;
// The clock stops counting at this many seconds, and Tick caps the expected seconds at the same
// value.
constexpr int kClockLimit = 32767;
// Points may fall a little outside the client area, as a drag that leaves the window does.
constexpr int kMargin = 600;

bool IsPalette(Colour c) {
    return std::find(layout::kPaletteColours.begin(), layout::kPaletteColours.end(), c) !=
           layout::kPaletteColours.end();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A count written the plain way: decimal digits, no sign, no padding, no leading zero.
std::optional<int> ReadPlainDecimal(std::string_view s) {
    // More than five digits is refused, so any value read is at most 99999 and fits an int. A
    // leading zero is refused except in "0" itself: "10" gives 10, while "010", "+1" and "" give
    // nothing. After these checks from_chars cannot fail.
    if (s.empty() || s.size() > 5 || (s.size() > 1 && s.front() == '0') ||
        !std::all_of(s.begin(), s.end(), IsDigit)) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// The seconds a clock text stands for: three parts "h:m:s", each a space and digits, minutes and
// seconds below 60; the only negative time the game shows is "-1:-1:-1" for -1.
std::optional<int> ReadClock(std::string_view s) {
    // Example: " 1: 2: 3" gives 3600 + 120 + 3 = 3723. Hours have no bound of 60, but like each
    // part they have at most five digits.
    if (s == "-1:-1:-1") {
        return -1;
    }
    std::array<int, 3> parts{};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (s.empty() || s.front() != ' ') {
            return std::nullopt;
        }
        s.remove_prefix(1);
        // The first two parts end at the next colon. The last takes everything left, so any text
        // after the seconds fails the digit check.
        const std::size_t end = k + 1 < parts.size() ? s.find(':') : s.size();
        const std::string_view digits = s.substr(0, end);
        const std::optional<int> value = ReadPlainDecimal(digits);
        // A missing colon leaves end at npos, and substr then takes the whole rest; the npos test
        // is what refuses a part with no colon after it.
        if (end == std::string_view::npos || !value || (k > 0 && *value >= 60)) {
            return std::nullopt;
        }
        parts[k] = *value;
        // For the last part end equals the size, and min keeps the skip from going one past the
        // end.
        s.remove_prefix(std::min(s.size(), end + 1));
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// Same row, same column or same block.
bool SameUnit(int a, int b) {
    // Cells are numbered row by row, nine to a row, in 3 by 3 blocks. Cells 0 and 20 (row 0 column
    // 0, row 2 column 2) share a block. A cell is always in a unit with itself.
    const int rowA = a / 9, columnA = a % 9, rowB = b / 9, columnB = b % 9;
    return rowA == rowB || columnA == columnB ||
           (rowA / 3 == rowB / 3 && columnA / 3 == columnB / 3);
}

// The slot is the colour's index in kPaletteColours, which Check holds equal to the index of the
// Picture2 control showing it for slots 0..8.
std::optional<int> SlotOf(Colour c) {
    const auto slot = std::find(layout::kPaletteColours.begin(), layout::kPaletteColours.end(), c);
    if (slot == layout::kPaletteColours.end()) {
        return std::nullopt;
    }
    return static_cast<int>(slot - layout::kPaletteColours.begin());
}

// A board never laid out has system colours rather than EmptyCellColour, so it reads as having no
// empty cells.
std::bitset<kCellCount> EmptyCells(const Form1& f) {
    std::bitset<kCellCount> empty;
    for (int i = 0; i < kCellCount; ++i) {
        empty[static_cast<std::size_t>(i)] = f.Picture1[i].BackColor() == EmptyCellColour;
    }
    return empty;
}

// The cells a problem leaves for the player.
std::bitset<kCellCount> EmptyCells(const puzzle::Problem& p) {
    std::bitset<kCellCount> empty;
    for (int i = 0; i < kCellCount; ++i) {
        empty[static_cast<std::size_t>(i)] = p.givens[i] == 0;
    }
    return empty;
}

// The book's problem whose answers the answer layer shows, if any.
const puzzle::Problem* ShownProblem(const Form1& f) {
    // A solution digit d shows as kPaletteColours[d - 1]. The first problem whose whole solution
    // matches the answer layer cell for cell is returned. The inner loop stops at the first cell
    // that differs.
    for (const puzzle::Book& book : puzzle::kBook) {
        const puzzle::Problem* p = book.problem;
        bool same = true;
        for (int i = 0; i < kCellCount && same; ++i) {
            same = f.Picture3[i].BackColor() == layout::kPaletteColours[p->solution[i] - 1];
        }
        if (same) {
            return p;
        }
    }
    return nullptr;
}

// A number the book has a problem for.
std::string ProblemNumber(ByteReader& in) {
    // Numbers run from 1 to kProblemCount, so each number this writes names a problem.
    return std::to_string(1 + in.Below(puzzle::kProblemCount));
}

std::string FullWidth(char ascii) {
    // U+FF01..U+FF5E sit 0xFEE0 above ASCII '!'..'~'.
    const unsigned code = 0xFEE0u + static_cast<unsigned char>(ascii);
    // Code points from U+0800 to U+FFFF take three UTF-8 bytes: '1' (0x31) gives U+FF11, written
    // EF BC 91.
    std::string out;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

}  // namespace

// Returns a value in 0..n-1. Nothing is read for n of 0 or 1, one byte for n up to 256, and two
// bytes, high first, above that. Below(1000) from bytes 0x03 0xe9 gives 1001 % 1000 = 1.
int ByteReader::Below(int n) {
    if (n <= 1) {
        return 0;
    }
    if (n <= 256) {
        return Byte() % n;
    }
    // The high byte is read into its own variable to fix the order of the two reads; a single
    // expression with two Byte() calls would leave that order unspecified.
    const int high = Byte();
    return ((high << 8) | Byte()) % n;
}

// Picks one of ten kinds of text for the box the new-game button reads, from small plain integers
// through extremes to raw bytes.
std::string RandomNumberText(ByteReader& in) {
    static constexpr std::array<std::string_view, 16> kExtremes{
        "1e308",     "1e309",
        "-1e309",    "1e-320",
        "4.9e-324",  "1.7976931348623157e308",
        "2.0",       "1.",
        ".5",        "-0",
        "100",       "99999999999999999999999",
        "1E0",       "0.1e1",
        "100.00001", "0.9999999999999999"};
    static constexpr std::array<std::string_view, 24> kPieces{
        "0",  "1",  "2",  "9",   ".",   "e",  "E",        "+",
        "-",  " ",  "\t", "inf", "nan", "0x", "\xEF\xBC", "\xE3\x80\x80",
        "１", "２", "．", "ｅ",  "＋",  "－", "\xFF",     "\xC3\xA9"};
    std::string out;
    switch (in.Below(10)) {
        case 0:
            // Integers from -5 to 104.
            return std::to_string(in.Below(110) - 5);
        // A 1 or a 2 with an optional sign and up to two spaces on either side, such as " +2 ".
        case 1: {
            // Built front to back: GCC 12 sees overlapping copies in string inserts at -O3.
            const char digit = in.Below(2) == 0 ? '1' : '2';
            char sign = 0;
            if (in.Below(2) == 0) {
                sign = in.Below(2) == 0 ? '+' : '-';
            }
            out.append(static_cast<std::size_t>(in.Below(3)), ' ');
            if (sign != 0) {
                out += sign;
            }
            out += digit;
            out.append(static_cast<std::size_t>(in.Below(3)), ' ');
            return out;
        }
        case 2:
            // A decimal with an integer part from -50 to 149 and a fraction part from 0 to 999,
            // such as "-3.42".
            return std::to_string(in.Below(200) - 50) + "." + std::to_string(in.Below(1000));
        case 3: {
            // The same integers as the case above, in full-width digits, with a full-width minus
            // for negatives.
            const std::string ascii = std::to_string(in.Below(200) - 50);
            for (const char c : ascii) {
                out += FullWidth(c);
            }
            return out;
        }
        case 4:
            return std::string(
                kExtremes[static_cast<std::size_t>(in.Below(static_cast<int>(kExtremes.size())))]);
        case 5:
            // The empty text.
            return out;
        case 6: {
            // Anything at all, broken UTF-8 included.
            const int n = in.Below(32);
            for (int i = 0; i < n; ++i) {
                out += static_cast<char>(in.Byte());
            }
            return out;
        }
        case 7: {
            // Very long: many leading zeros before a real number, or a wall of digits.
            const auto n = static_cast<std::size_t>(in.Below(20000));
            // Up to 19999 zeros or nines, then a 1 or a full-width 2.
            out.assign(n, in.Below(2) == 0 ? '0' : '9');
            out += in.Below(2) == 0 ? "1" : "２";
            return out;
        }
        case 8: {
            // Eight input bytes, first byte highest, become the bit pattern of a double, so any
            // double can come out, NaNs and infinities included. It is written in the game's own
            // general format.
            double value = 0;
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                bits = (bits << 8) | in.Byte();
            }
            std::memcpy(&value, &bits, sizeof value);
            return play::FormatGeneral(value);
        }
        default: {
            // One to eight pieces from kPieces, joined: digits, signs, exponent letters, words,
            // full-width and multi-byte characters.
            const int n = 1 + in.Below(8);
            for (int i = 0; i < n; ++i) {
                out +=
                    kPieces[static_cast<std::size_t>(in.Below(static_cast<int>(kPieces.size())))];
            }
            return out;
        }
    }
}

// The aids read the time through nowMs_, so time moves for them only when PassTime adds to it. The
// beeper and this listener are in place before Load raises the form's Load event.
EventDriver::EventDriver() : aids_(game_, [this] { return nowMs_; }) {
    form_.SetBeeper(&beeper_);
    game_.AddListener(this);
    Load();
}

EventDriver::~EventDriver() {
    // Removing the listener leaves the game with no pointer to a destroyed driver.
    game_.RemoveListener(this);
}

// After Load no game is on, so the clock must not run and its expected value goes back to -1.
void EventDriver::Load() {
    form_.RaiseLoad();
    playing_ = false;
    expectedSeconds_ = -1;
}

void EventDriver::Press(int x, int y, MouseButton button) {
    // Release treats the press as a click only when the release lands on this same control.
    pressed_ = form_.HitTest(x, y);
    form_.PointerPress(x, y, button);
    // As the window does: a press on a cell or its answer puts the keyboard there, and a right
    // press on a cell notes the chosen kanji.
    if (pressed_ && (pressed_->name == Ctl::Picture1 || pressed_->name == Ctl::Picture3)) {
        aids_.MoveCursor(pressed_->index);
        aids_.SetWindowActive(true);
        if (button == MouseButton::Right && pressed_->name == Ctl::Picture1) {
            if (const std::optional<int> slot = SlotOf(form_.Picture2[9].BackColor())) {
                ToggleNote(pressed_->index, *slot);
            }
        }
    }
}

void EventDriver::Release(int x, int y, MouseButton button) {
    // A left release over the very control the button went down on is a click on it.
    const bool click = button == MouseButton::Left && pressed_ && form_.HitTest(x, y) == pressed_;
    const ControlId target = pressed_.value_or(ControlId{});
    // Cleared before the release is passed on, so a release with no press before it is never taken
    // as a click.
    pressed_.reset();
    // The cell's state is read before PointerRelease, which runs the form's click and may fill the
    // cell. choiceRight means the selection swatch, Picture2[9], shows the colour of the answer
    // under the cell.
    Before before;
    // Cleared so that ClickHappened compares only the events told during this release.
    told_.clear();
    if (click && target.name == Ctl::Picture1) {
        const Colour cell = form_.Picture1[target.index].BackColor();
        before.cellEmpty = cell == EmptyCellColour;
        before.choiceRight =
            form_.Picture2[9].BackColor() == form_.Picture3[target.index].BackColor();
    }
    form_.PointerRelease(x, y, button);
    if (click) {
        ClickHappened(target, before);
    }
}

void EventDriver::ClickAt(ControlId id) {
    // The centre of the control's client rectangle, so press and release hit the same control and
    // make a click.
    const layout::Rect r = layout::ClientRect(id);
    const int x = r.left + r.width / 2;
    const int y = r.top + r.height / 2;
    Press(x, y, MouseButton::Left);
    Release(x, y, MouseButton::Left);
}

void EventDriver::ClickCell(int cell) {
    ClickAt(IdOf(Ctl::Picture1, cell));
}

// Compares the events gathered in told_ with the expected list, order included. Only the first
// fault is kept, and told_ is cleared either way for the next comparison.
void EventDriver::ExpectTold(const std::vector<play::GameEvent>& expected, const char* what) {
    if (told_ != expected && !fault_) {
        fault_ = std::string(what) + ": the game told " + std::to_string(told_.size()) +
                 " events, not the " + std::to_string(expected.size()) + " that happened";
    }
    told_.clear();
}

// Works out, from the click and the window alone, what the game should have done and told. The
// first mismatch is recorded in fault_.
void EventDriver::ClickHappened(ControlId id, Before before) {
    using K = play::GameEventKind;
    if (id.name == Ctl::Command1) {
        // A new game starts the clock from 0, sets the misses back to none and shows the miss box.
        playing_ = true;
        missesShown_ = true;
        misses_ = 0;
        expectedSeconds_ = 0;
        // A board laid out is the problem whose answers now lie under the cells, given as the
        // book gives it; a number that names no problem leaves the board as it was.
        if (told_.size() == 1 && told_[0].kind == K::BoardLaidOut) {
            // The told number must name a book problem. Its answers must be the ones on the answer
            // layer, and its empty cells must be the window's empty cells.
            const auto book = puzzle::FindProblem(told_[0].problem);
            if (!book || ShownProblem(form_) != book->problem ||
                EmptyCells(form_) != EmptyCells(*book->problem)) {
                fault_ = "the board told laid out is not the one on the window";
            }
            told_.clear();
        } else if (EmptyCells(form_) != emptyAtStep_) {
            // No BoardLaidOut was told, so a changed board makes this expectation differ from what
            // was told and records the fault.
            ExpectTold({{.kind = K::BoardLaidOut}}, "a new game changed the board");
        }
        // Whatever is still in told_ is an event a new game should not have told.
        ExpectTold({}, "a new game");
        return;
    }
    if (id.name != Ctl::Picture1) {
        ExpectTold({}, "a click beside the board");
        return;
    }
    missesShown_ = true;
    const PictureBox& cell = form_.Picture1[id.index];
    const bool placed = cell.BackColor() != EmptyCellColour;
    // Three outcomes. After the tenth miss nothing is filled. The right choice on an empty cell
    // fills it with no miss. Anything else adds exactly one miss and fills nothing.
    if (misses_ >= kMissLimit) {
        if (before.cellEmpty && placed) {
            fault_ = "a cell was filled after the tenth miss";
        }
    } else if (before.cellEmpty && before.choiceRight) {
        if (!placed || form_.MissCount != misses_) {
            fault_ = "the right choice on an empty cell did not place it";
        }
    } else if (form_.MissCount != misses_ + 1 || (before.cellEmpty && placed)) {
        fault_ = "a wrong click was not counted as one miss";
    }
    // Expected order: Placed; then Missed, with MissLimitReached when the limit is reached; then
    // Completed when the placement filled the board.
    std::vector<play::GameEvent> expected;
    if (before.cellEmpty && placed) {
        expected.push_back(
            {.kind = K::Placed, .cell = id.index, .slot = SlotOf(cell.BackColor()).value_or(-1)});
    }
    if (form_.MissCount > misses_) {
        expected.push_back({.kind = K::Missed, .cell = id.index});
        if (form_.MissCount >= kMissLimit) {
            expected.push_back({.kind = K::MissLimitReached, .cell = id.index});
        }
    }
    if (before.cellEmpty && placed && BoardFull()) {
        expected.push_back({.kind = K::Completed, .cell = id.index});
    }
    ExpectTold(expected, "a click on a cell");
    // From here the model follows the window's count; a wrong count has already been recorded
    // above.
    misses_ = form_.MissCount;
    const bool full = BoardFull();
    if (form_.MissCount >= kMissLimit || full) {
        // A win or loss is counted only while a game is on, so later clicks on an ended board are
        // not counted again.
        if (playing_) {
            ++(full ? won_ : lost_);
        }
        playing_ = false;
    }
    // A full board's caption must begin with the solved message; rfind at position 0 is a prefix
    // test.
    if (full && form_.Label3.Caption().rfind("正解です。", 0) != 0) {
        fault_ = "a full board was not declared solved";
    }
}

bool EventDriver::BoardFull() const {
    // A board never laid out still has system colours in its cells, so it is never full.
    return std::none_of(form_.Picture1.begin(), form_.Picture1.end(), [](auto& c) {
        return c.BackColor() == EmptyCellColour || IsSystemColour(c.BackColor());
    });
}

void EventDriver::ToggleNote(int cell, int slot) {
    // A note is written or rubbed out only on an empty cell of a board still in play.
    const bool allowed =
        form_.Picture1[cell].BackColor() == EmptyCellColour && misses_ < kMissLimit && !BoardFull();
    // Expected notes: the slot's bit flipped when allowed, else unchanged. A set of 0b101 with
    // slot 1 becomes 0b111. The call's return must say whether anything changed.
    const aids::SlotSet before = aids_.Player().notes[cell];
    const bool changed = aids_.ToggleNote(cell, slot);
    const aids::SlotSet expected =
        allowed ? static_cast<aids::SlotSet>(before ^ (1u << slot)) : before;
    if (changed != allowed || aids_.Player().notes[cell] != expected) {
        fault_ = "a note of slot " + std::to_string(slot) + " on cell " + std::to_string(cell) +
                 (allowed ? " was not toggled" : " was toggled where none may be");
    }
}

void EventDriver::PassTime(int ms) {
    nowMs_ += ms;
    // The window's flash timer: a flash ends once it has lasted its time.
    const aids::PlayerState& player = aids_.Player();
    // A flash is ended only here, when time passes, as a timer would end it.
    if (player.flashCell >= 0 && player.flashStartMs &&
        nowMs_ - *player.flashStartMs >= aids::Aids::kFlashMs) {
        aids_.EndFlash();
    }
}

void EventDriver::Tick(int count) {
    // Each tick passes one second to the aids, then runs one timer tick on the form, which must
    // tell the game's listeners nothing.
    for (int i = 0; i < count; ++i) {
        PassTime(1000);
        told_.clear();
        form_.Tick();
        ExpectTold({}, "a clock tick");
        ++ticks_;
        if (playing_) {
            // The expected clock moves only during a game and stops at kClockLimit.
            expectedSeconds_ = std::min(expectedSeconds_ + 1, kClockLimit);
        }
    }
}

void EventDriver::PlaceCorrectly(ByteReader& in) {
    // With no board yet, a game is started with a number the book has instead of placing.
    if (IsSystemColour(form_.Picture1[0].BackColor())) {
        form_.Text1.SetText(ProblemNumber(in));
        ClickAt(IdOf(Ctl::Command1));
        return;
    }
    std::array<int, kCellCount> empty{};
    int count = 0;
    for (int i = 0; i < kCellCount; ++i) {
        if (form_.Picture1[i].BackColor() == EmptyCellColour) {
            empty[static_cast<std::size_t>(count++)] = i;
        }
    }
    // A full board has no empty cell, so a click on a random cell stands in for the placement.
    if (count == 0) {
        ClickCell(in.Below(kCellCount));
        return;
    }
    // The player who peeked at the answer: the overlay's colour names the slot to choose.
    const int cell = empty[static_cast<std::size_t>(in.Below(count))];
    const auto slot = std::find(layout::kPaletteColours.begin(), layout::kPaletteColours.end(),
                                form_.Picture3[cell].BackColor());
    // An overlay colour outside the palette names no slot, and the step does nothing.
    if (slot == layout::kPaletteColours.end()) {
        return;
    }
    if (form_.Picture3[0].Visible()) {
        ClickAt(IdOf(Ctl::Command2));  // the shown answer lies over the cells
    }
    // The slot is chosen first so that the cell click that follows places with the right choice.
    ClickAt(IdOf(Ctl::Picture2, static_cast<int>(slot - layout::kPaletteColours.begin())));
    ClickCell(cell);
}

void EventDriver::PointerAt(ByteReader& in, int& x, int& y) {
    // Below(width) keeps x within r.left .. r.left + width - 1, and the same holds for y.
    const auto inside = [&](const layout::Rect& r) {
        x = r.left + in.Below(r.width);
        y = r.top + in.Below(r.height);
    };
    // Five ways to aim: anywhere within kMargin of the form, inside any control, inside a cell,
    // inside one of the ten Picture2 controls, or inside one of the four controls from Command1 on
    // in Ctl's order.
    switch (in.Below(5)) {
        case 0:
            x = in.Below(layout::kForm.width + 2 * kMargin) - kMargin;
            y = in.Below(layout::kForm.height + 2 * kMargin) - kMargin;
            break;
        case 1: {
            const auto& controls = layout::Controls();
            inside(layout::ClientRectOf(
                controls[static_cast<std::size_t>(in.Below(static_cast<int>(controls.size())))]));
            break;
        }
        case 2:
            inside(layout::ClientRect(IdOf(Ctl::Picture1, in.Below(kCellCount))));
            break;
        case 3:
            inside(layout::ClientRect(IdOf(Ctl::Picture2, in.Below(10))));
            break;
        default:
            inside(layout::ClientRect(
                IdOf(static_cast<Ctl>(static_cast<int>(Ctl::Command1) + in.Below(4)))));
            break;
    }
}

// Records what CheckAids compares against: the empty cells, the start of the current flash and the
// miss count, all as they were when the action began.
void EventDriver::BeginAction() {
    emptyAtStep_ = EmptyCells(form_);
    flashAtStep_ = aids_.Player().flashStartMs;
    missesAtStep_ = misses_;
}

// Draws one event from the input, runs it, then checks the window and the aids. Of the 20 draws,
// presses, clicks and correct placements take two each; every other kind takes one.
std::optional<std::string> EventDriver::Step(ByteReader& in) {
    ++events_;
    BeginAction();
    const auto button = [&] {
        const int b = in.Below(8);
        // Six draws in eight give the left button, one the right and one the middle.
        return b < 6 ? MouseButton::Left : b == 6 ? MouseButton::Right : MouseButton::Middle;
    };
    int x = 0;
    int y = 0;
    switch (in.Below(20)) {
        case 0:
        case 1:
            PointerAt(in, x, y);
            action_ = "press";
            Press(x, y, button());
            break;
        case 2:
            PointerAt(in, x, y);
            action_ = "release";
            Release(x, y, button());
            break;
        case 3:
        case 4:
            PointerAt(in, x, y);
            action_ = "click";
            Press(x, y, MouseButton::Left);
            Release(x, y, MouseButton::Left);
            break;
        case 5: {
            PointerAt(in, x, y);
            Press(x, y, button());
            int x2 = 0;
            int y2 = 0;
            PointerAt(in, x2, y2);
            action_ = "press here, release there";
            Release(x2, y2, button());
            break;
        }
        // Raised directly, with indices a little past either end of the palette now and then:
        // an id that names no control must change nothing.
        case 6: {
            // The index Below(14) - 2 runs from -2 to 11. 0..9 are the ten Picture2 controls, and
            // -2, -1, 10 and 11 name none. The mouse arguments are random.
            const MouseArgs args{button(), in.Below(8), in.Below(615), in.Below(615)};
            action_ = "MouseDown on a palette slot";
            form_.Events().Raise(IdOf(Ctl::Picture2, in.Below(14) - 2), Event::MouseDown, args);
            break;
        }
        case 7:
            if (in.Below(4) == 0) {
                const int past = in.Below(4);
                action_ = "Click on a cell past the board";
                // Index kCellCount or kCellCount + 1, or -1 or -2: one or two past either end of
                // the cells.
                form_.Events().Raise(
                    IdOf(Ctl::Picture1, past < 2 ? kCellCount + past : -1 - (past - 2)),
                    Event::Click);
            } else {
                action_ = "Click on a palette slot";
                form_.Events().Raise(IdOf(Ctl::Picture2, in.Below(14) - 2), Event::Click);
            }
            break;
        case 8:
            // Now and then a flurry of clicks, so that games get lost too.
            action_ = "clicks on cells";
            // One time in four this is 1 to 12 clicks, else one. All but the last are checked here
            // and the last by Step's own Check. emptyAtStep_ is not renewed in between, so the
            // notes check covers every cell filled in the flurry.
            for (int n = in.Below(4) == 0 ? 1 + in.Below(12) : 1; n > 1; --n) {
                ClickCell(in.Below(kCellCount));
                if (std::optional<std::string> fault = Check()) {
                    return fault;
                }
            }
            ClickCell(in.Below(kCellCount));
            break;
        case 9:
        case 10:
            // Now and then a whole run of right answers, so that games get won too.
            action_ = "correct placements";
            // Each placement is checked against the window as it found it: one of them may
            // start a new game, which sets the misses back to none.
            for (int n = in.Below(4) == 0 ? kCellCount : 1; n > 1; --n) {
                PlaceCorrectly(in);
                if (std::optional<std::string> fault = Check()) {
                    return fault;
                }
                BeginAction();
            }
            // One time in four the loop above has made kCellCount - 1 placements, each checked,
            // before this last one.
            PlaceCorrectly(in);
            break;
        case 11: {
            const int k = in.Below(8);
            action_ = "button";
            // k from 0 to 4 clicks Command1 and 5 to 7 the control k - 4 past it, so Command1
            // comes up five times in eight.
            ClickAt(IdOf(static_cast<Ctl>(static_cast<int>(Ctl::Command1) + (k < 4 ? 0 : k - 4))));
            break;
        }
        case 12: {
            const int scale = in.Below(4);
            // One tick, 1 to 64, 1 to 1024, or 1000 to 4999. The last can carry the clock to
            // kClockLimit within seven steps.
            const int count = scale == 0   ? 1
                              : scale == 1 ? 1 + in.Below(64)
                              : scale == 2 ? 1 + in.Below(1024)
                                           : 1000 + in.Below(4000);
            action_ = "ticks";
            Tick(count);
            break;
        }
        case 13:
            action_ = "number text";
            form_.Text1.SetText(RandomNumberText(in));
            break;
        case 14:
            action_ = "new game";
            form_.Text1.SetText(ProblemNumber(in));
            ClickAt(IdOf(Ctl::Command1));
            break;
        case 15:
            // One time in sixteen the form is loaded again; otherwise the answer view button is
            // clicked.
            if (in.Below(16) == 0) {
                action_ = "Load";
                Load();
            } else {
                action_ = "answer view";
                ClickAt(IdOf(Ctl::Command2));
            }
            break;
        // The player's keys and the passing of time, for the aids.
        case 16:
            action_ = "note key at the cursor";
            ToggleNote(aids_.Player().cursor, in.Below(9));
            break;
        case 17: {
            const int key = in.Below(8);
            // Keys 0..3 are the four Directions; key 4 sends the window to the back and 5..7 bring
            // it back.
            if (key < 4) {
                action_ = "arrow key";
                aids_.MoveCursor(Neighbour(aids_.Player().cursor, static_cast<Direction>(key)));
                aids_.SetWindowActive(true);
            } else {
                action_ = key == 4 ? "the window goes to the back" : "the window comes back";
                aids_.SetWindowActive(key != 4);
            }
            break;
        }
        case 18: {
            // Space at the cursor: a click at its cell's centre, a shown answer still over it.
            action_ = "place key at the cursor";
            const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1, aids_.Player().cursor));
            x = r.left + r.width / 2;
            y = r.top + r.height / 2;
            Press(x, y, MouseButton::Left);
            Release(x, y, MouseButton::Left);
            break;
        }
        default:
            action_ = "time passes";
            // Between 0 and 999 ms pass for the aids, with no clock tick.
            PassTime(in.Below(1000));
            break;
    }
    return Check();
}

std::optional<std::string> EventDriver::Run(ByteReader& in) {
    // Steps until the input runs out or a step finds a fault, which ends the run.
    while (!in.Empty()) {
        if (std::optional<std::string> fault = Step(in)) {
            return fault;
        }
    }
    return std::nullopt;
}

// Checks in this order: a fault already recorded, the nine palette colours, the selection swatch,
// the miss count and its box, the board against the answer layer, the clock and its texts, and
// last the aids.
std::optional<std::string> EventDriver::Check() const {
    if (fault_) {
        return fault_;
    }
    const Form1& f = form_;
    for (int k = 0; k < 9; ++k) {
        if (f.Picture2[k].BackColor() != layout::kPaletteColours[k]) {
            return "palette slot " + std::to_string(k) + " changed colour";
        }
    }
    const Colour shown = f.Picture2[9].BackColor();
    // The swatch shows its start colour until a slot is chosen, and after that only palette
    // colours.
    if (shown != layout::kSelectionStartColour && !IsPalette(shown)) {
        return "the selection shows a colour no slot has";
    }

    if (f.MissCount < 0 || f.MissCount > kMissLimit) {
        return "miss count " + std::to_string(f.MissCount) + " out of 0..10";
    }
    if (f.MissCount != misses_) {
        return "miss count " + std::to_string(f.MissCount) + ", expected " +
               std::to_string(misses_);
    }
    const std::optional<int> shownMisses = ReadPlainDecimal(f.Text2.Text());
    // Once shown, the miss box must hold the count in plain decimal; before that it must be empty.
    if (missesShown_ ? shownMisses != f.MissCount : !f.Text2.Text().empty()) {
        return "miss box shows \"" + f.Text2.Text() + "\" for " + std::to_string(f.MissCount);
    }

    // Cell 0 stands for the board: a system colour there means no board is laid out, and every
    // cell must agree with it.
    const bool laidOut = !IsSystemColour(f.Picture1[0].BackColor());
    const bool overlaysShown = f.Picture3[0].Visible();
    for (int i = 0; i < kCellCount; ++i) {
        const PictureBox& cell = f.Picture1[i];
        const PictureBox& answer = f.Picture3[i];
        const std::string where = "cell " + std::to_string(i);
        if (answer.Visible() != overlaysShown) {
            return where + ": answer overlays disagree on being shown";
        }
        // An answer is either ButtonFace or a palette colour.
        if (answer.BackColor() != SystemColour::ButtonFace && !IsPalette(answer.BackColor())) {
            return where + ": answer has a colour no slot has";
        }
        if (IsSystemColour(cell.BackColor()) == laidOut) {
            return where + ": part of the board laid out, part not";
        }
        if (cell.BackColor() == EmptyCellColour) {
            if (!cell.Picture().IsNone()) {
                return where + ": empty but shows a picture";
            }
        } else if (laidOut) {
            // A filled cell must match its answer in both colour and picture, since only right
            // choices fill cells.
            if (cell.BackColor() != answer.BackColor() || cell.Picture() != answer.Picture()) {
                return where + ": filled with something other than its answer";
            }
        } else if (cell.BackColor() != SystemColour::ButtonFace || !cell.Picture().IsNone()) {
            return where + ": changed before any game laid out the board";
        }
    }

    // The timer runs exactly while the driver holds that a game is on.
    if (f.Timer1.Running() != playing_) {
        return playing_ ? "the clock stopped during a game" : "the clock runs with no game on";
    }
    if (f.ElapsedSeconds < -1 || f.ElapsedSeconds > kClockLimit) {
        return "clock at " + std::to_string(f.ElapsedSeconds) + " s";
    }
    if (f.ElapsedSeconds != expectedSeconds_) {
        return "clock at " + std::to_string(f.ElapsedSeconds) + " s, expected " +
               std::to_string(expectedSeconds_);
    }
    // The time text must read back as the elapsed seconds; -1 reads back only from "-1:-1:-1".
    if (ReadClock(f.TimeText) != f.ElapsedSeconds) {
        return "time text \"" + f.TimeText + "\" for " + std::to_string(f.ElapsedSeconds) + " s";
    }
    // During a game the time box shows the time text. Outside one it may be empty or still show
    // the time text.
    if (playing_ ? f.Text3.Text() != f.TimeText
                 : !f.Text3.Text().empty() && f.Text3.Text() != f.TimeText) {
        return "time box shows \"" + f.Text3.Text() + "\" with time text \"" + f.TimeText + "\"";
    }
    return CheckAids(aids_.Player());
}

// Checks the aids' player state against the window: the cursor, the notes, the givens, the ended
// state and veil, and the flash.
std::optional<std::string> EventDriver::CheckAids(const aids::PlayerState& player) const {
    const Form1& f = form_;
    if (player.cursor < 0 || player.cursor >= kCellCount) {
        return "the cursor is off the board, at " + std::to_string(player.cursor);
    }

    const std::bitset<kCellCount> empty = EmptyCells(f);
    for (int i = 0; i < kCellCount; ++i) {
        if (player.notes[i] != 0 && !empty[static_cast<std::size_t>(i)]) {
            return "cell " + std::to_string(i) + ": a note on a cell that is not empty";
        }
    }
    // A kanji placed during this step rubs its notes out of its row, column and block.
    const std::bitset<kCellCount> placed = emptyAtStep_ & ~empty;
    // Example: with slot 3 placed in cell 40, no cell of row 4, column 4 or the middle block may
    // keep a note of slot 3.
    for (int cell = 0; cell < kCellCount; ++cell) {
        const std::optional<int> slot = SlotOf(f.Picture1[cell].BackColor());
        if (!placed[static_cast<std::size_t>(cell)] || !slot) {
            continue;
        }
        for (int i = 0; i < kCellCount; ++i) {
            if (SameUnit(i, cell) && (player.notes[i] & (1u << *slot)) != 0) {
                return "cell " + std::to_string(i) + ": a note of slot " + std::to_string(*slot) +
                       ", just placed in cell " + std::to_string(cell) + " beside it";
            }
        }
    }

    // The givens are the cells the laid-out problem gives, whatever has been placed since.
    if (!IsSystemColour(f.Picture1[0].BackColor())) {
        const puzzle::Problem* problem = ShownProblem(f);
        if (problem == nullptr) {
            return "the answers laid out are no problem's";
        }
        for (int i = 0; i < kCellCount; ++i) {
            if (player.given[static_cast<std::size_t>(i)] != (problem->givens[i] != 0)) {
                return "cell " + std::to_string(i) + ": given " +
                       std::to_string(player.given[static_cast<std::size_t>(i)]) +
                       " on a board that gives it " + std::to_string(problem->givens[i]);
            }
        }
    } else if (player.given.any()) {
        return "givens with no board laid out";
    }

    // Ended by the tenth miss or by a full board, and then its empty cells veiled.
    const bool ended = misses_ >= kMissLimit || BoardFull();
    const aids::Derived derived = aids::Derive(f, player);
    // Derive must call the board ended exactly when the driver does. An ended board veils exactly
    // its empty cells, and a board in play veils none.
    if (derived.ended != ended) {
        return ended ? "a board at its end is not shown as ended"
                     : "a board in play is shown as ended";
    }
    if (derived.veiled != (ended ? empty : std::bitset<kCellCount>())) {
        return "the veiled cells are not the empty cells of an ended board";
    }

    // A flash begins only with a miss, and no sooner than its gap after the last one began.
    if (player.flashCell < -1 || player.flashCell >= kCellCount) {
        return "the flash is on cell " + std::to_string(player.flashCell);
    }
    // A changed flash start means a flash began during this step. Without an earlier flash there
    // is no gap to check.
    if (player.flashStartMs != flashAtStep_) {
        if (!player.flashStartMs || misses_ <= missesAtStep_ || player.flashCell < 0) {
            return "a flash began with no miss";
        }
        if (flashAtStep_ && *player.flashStartMs - *flashAtStep_ < aids::Aids::kFlashGapMs) {
            return "a flash began " + std::to_string(*player.flashStartMs - *flashAtStep_) +
                   " ms after the last";
        }
    }
    return std::nullopt;
}

}  // namespace jikaban::fuzz
