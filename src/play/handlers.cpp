// Start-up, new game, clock, selection, placement, answer view and problem-number handlers.
#include "handlers.h"

#include "play/rules.h"
#include "play/text_rules.h"
#include "puzzle/problems.h"
#include "window/full_width.h"

namespace jikaban::play {
namespace {

// This is the interval while the clock runs; every handler here stops the clock by setting the
// interval to 0.
constexpr int kTickMs = 1000;
// 32767 is the largest std::int16_t, and the clock stops counting there.
constexpr std::int16_t kClockLimit = 32767;

// The message lines that name the miss limit.
constexpr auto kMissesAllowed =
    Join(Literal("お手つきは"), FullWidth<kMissLimit>(), Literal("回までです。"));
constexpr auto kMissesUsedUp =
    Join(Literal("お手つきを"), FullWidth<kMissLimit>(), Literal("回したのでやり直しです。"));

// The text is also kept in TimeText because Picture1_Click rewrites Text3 from TimeText on every
// cell click.
void ShowTime(Form1& f, int seconds) {
    f.TimeText = FormatElapsed(seconds);
    f.Text3.SetText(f.TimeText);
}

// A board a new game has laid out has no cell left at the default (system) colour.
bool BoardLaidOut(const Form1& f) {
    for (const PictureBox& cell : f.Picture1) {
        if (IsSystemColour(cell.BackColor())) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Form_Load(Form1& f) {
    f.Timer1.SetInterval(0);
    // -1 marks a clock that has not started, and the display shows it as "-1:-1:-1".
    f.ElapsedSeconds = -1;
    ShowTime(f, f.ElapsedSeconds);
}

void Timer1_Timer(Form1& f) {
    // The clock holds at its largest value rather than wrap to a negative time.
    if (f.ElapsedSeconds < kClockLimit) {
        // For example, 74 becomes 75 and shows as " 0: 1: 15"; at 32767 the count stays and the
        // same text is written again.
        ++f.ElapsedSeconds;
    }
    ShowTime(f, f.ElapsedSeconds);
}

void Command1_Click(Form1& f) {
    f.MissCount = 0;
    f.Text2.SetText("0");
    f.Label3.SetCaption(std::string(kMissesAllowed.View()));
    f.ElapsedSeconds = 0;
    f.Timer1.SetInterval(kTickMs);
    ShowTime(f, 0);

    // The number is read only after misses and clock are reset, so a number that names no problem
    // restarts the clock but leaves the old board, overlays and palette pictures as they were.
    const std::optional<double> number = ReadProblemNumber(f.Text1.Text());
    const std::optional<puzzle::Book> book = number ? puzzle::FindProblem(*number) : std::nullopt;
    if (!book) {
        return;
    }
    for (PictureBox& bar : f.Picture6) {
        bar.SetBackColor(BarColour);
    }
    for (PictureBox& bar : f.Picture5) {
        bar.SetBackColor(BarColour);
    }
    // The window's glyph stores in glyph-set order.
    const auto& store = *std::array{&f.Picture7, &f.Picture8}[book->glyphSet];
    // Only the pictures are copied, so each palette tile keeps its colour whichever glyph set is
    // chosen.
    for (int k = 0; k < kKanjiCount; ++k) {
        f.Picture2[k].SetPicture(store[k].Picture());
    }
    // The overlays are hidden so that a new game never opens with the answer showing.
    for (PictureBox& overlay : f.Picture3) {
        overlay.SetVisible(false);
    }
    for (int i = 0; i < kCellCount; ++i) {
        // Solution entries run from 1 to 9, hence the -1; the overlay's colour is what the
        // placement test later compares.
        const PictureBox& slot = f.Picture2[book->problem->solution[i] - 1];
        f.Picture3[i].SetBackColor(slot.BackColor());
        f.Picture3[i].SetPicture(slot.Picture());
    }
    for (int i = 0; i < kCellCount; ++i) {
        const int g = book->problem->givens[i];
        // A given of 0 leaves the cell for the player, with the empty grey and Picture9's picture;
        // any other given copies its palette tile exactly as a correct placement would.
        if (g != 0) {
            f.Picture1[i].SetBackColor(f.Picture2[g - 1].BackColor());
            f.Picture1[i].SetPicture(f.Picture2[g - 1].Picture());
        } else {
            f.Picture1[i].SetBackColor(EmptyCellColour);
            f.Picture1[i].SetPicture(f.Picture9.Picture());
        }
    }
}

void Picture2_MouseDown(Form1& f, int index, const MouseArgs& /*args*/) {
    // The slot the button went down on is stored here, and Picture2_Click copies from it.
    f.SelectedSlot = static_cast<std::int16_t>(index);
}

void Picture2_Click(Form1& f, int /*index*/) {
    // Copies from the slot the button went down on; for an ordinary click that is this one.
    const PictureBox& chosen = f.Picture2[f.SelectedSlot];
    f.Picture2[kSelectionDisplay].SetBackColor(chosen.BackColor());
    f.Picture2[kSelectionDisplay].SetPicture(chosen.Picture());
}

void Picture1_Click(Form1& f, int index) {
    PictureBox& cell = f.Picture1[index];
    const PictureBox& answer = f.Picture3[index];
    f.Text2.SetText(std::to_string(f.MissCount));
    f.Text3.SetText(f.TimeText);

    // Once the tenth miss has been made, a click changes nothing but the count of empty cells
    // below.
    if (f.MissCount < kMissLimit) {
        // A hit needs the overlay's colour to equal the selection display's and the cell to be
        // grey, so clicking a filled cell, or clicking with another kanji chosen, beeps and counts
        // a miss.
        if (answer.BackColor() == f.Picture2[kSelectionDisplay].BackColor() &&
            cell.BackColor() == EmptyCellColour) {
            // The cell takes what the test matched, the answer's own colour and glyph.
            cell.SetBackColor(answer.BackColor());
            cell.SetPicture(answer.Picture());
        } else {
            f.Beep();
            ++f.MissCount;
            f.Text2.SetText(std::to_string(f.MissCount));
        }
        // This is tested right after counting, so the miss that takes MissCount from 9 to 10 stops
        // the clock and blanks Text3 at once.
        if (f.MissCount >= kMissLimit) {
            f.Label3.SetCaption(std::string(kMissesUsedUp.View()));
            f.Timer1.SetInterval(0);
            f.Text3.SetText("");
        }
    }

    f.EmptyCount = 0;
    for (const PictureBox& c : f.Picture1) {
        if (c.BackColor() == EmptyCellColour) {
            ++f.EmptyCount;
        }
    }
    // Without the laid-out test, a board that was never laid out, which has no grey cells, would
    // count as solved.
    if (f.EmptyCount != 0 || !BoardLaidOut(f)) {
        return;
    }
    f.TimeText = FormatElapsed(f.ElapsedSeconds);
    f.Label3.SetCaption("正解です。時間は" + f.TimeText + "でした。");
    f.Timer1.SetInterval(0);
    f.Text3.SetText("");
    f.Beep();
}

void Command2_Click(Form1& f) {
    // Cell 1's overlay stands for all of them: every overlay is set to the opposite of its
    // visibility.
    const bool show = !f.Picture3[1].Visible();
    for (PictureBox& overlay : f.Picture3) {
        overlay.SetVisible(show);
    }
}

void Command3_Click(Form1& f) {
    const std::optional<double> n = ReadProblemNumber(f.Text1.Text());
    // Unreadable text becomes 1 and 100 or more becomes 100; otherwise one is added, so "2.5"
    // becomes "3.5".
    if (!n) {
        f.Text1.SetText("1");
    } else if (*n >= 100) {
        f.Text1.SetText("100");
    } else {
        f.Text1.SetText(FormatGeneral(*n + 1));
    }
}

void Command4_Click(Form1& f) {
    const std::optional<double> n = ReadProblemNumber(f.Text1.Text());
    // Unreadable text, or any value at or below 1, becomes 1; "1.5" becomes "0.5", which names no
    // problem.
    if (!n || *n <= 1) {
        f.Text1.SetText("1");
    } else {
        f.Text1.SetText(FormatGeneral(*n - 1));
    }
}

}  // namespace jikaban::play
