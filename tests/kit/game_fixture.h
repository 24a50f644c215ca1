// A started game window for handler tests: Form1 wired to its handlers, with a beep counter.
#pragma once

#include <string>

#include "play/game.h"
#include "puzzle/problems.h"
#include "window/form.h"
#include "window/layout.h"

namespace jikaban::testing {

// The problem a number deals, as the puzzle book chooses it.
inline const puzzle::Problem& ProblemOf(int number) {
    return *puzzle::FindProblem(number)->problem;
}

// A whole number the book has no problem for, however many it holds: the one after its last.
inline constexpr int kNoSuchProblem = puzzle::kProblemCount + 1;
inline const std::string kNoSuchProblemText = std::to_string(kNoSuchProblem);

// The first cell a problem leaves empty from `from` on, and its first given cell; -1 for none.
inline int FirstEmpty(const puzzle::Problem& p, int from = 0) {
    for (int i = from; i < kCellCount; ++i) {
        if (p.givens[i] == 0) {
            return i;
        }
    }
    return -1;
}

inline int FirstGiven(const puzzle::Problem& p) {
    for (int i = 0; i < kCellCount; ++i) {
        if (p.givens[i] != 0) {
            return i;
        }
    }
    return -1;
}

class CountingBeeper final : public Beeper {
public:
    void Beep() override { ++count; }
    int count = 0;
};

// Form1 after start-up, as the player first sees it.
struct StartedGame {
    Form1 form;
    CountingBeeper beeper;
    play::Game game{form};

    StartedGame() {
        form.SetBeeper(&beeper);
        form.RaiseLoad();
    }

    // A real press and release at the centre of a control, through the pointer rules.
    void ClickAt(ControlId id) {
        const layout::Rect r = layout::ClientRect(id);
        const int x = r.left + r.width / 2;
        const int y = r.top + r.height / 2;
        form.PointerPress(x, y);
        form.PointerRelease(x, y);
    }
    void NewGame(const std::string& number) {
        form.Text1.SetText(number);
        ClickAt({Ctl::Command1, 0});
    }
    void Choose(int slot) { ClickAt(IdOf(Ctl::Picture2, slot)); }
    void ClickCell(int cell) { ClickAt(IdOf(Ctl::Picture1, cell)); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            form.Tick();
        }
    }
    // Places every missing kanji of the problem with the right choice, in cell order.
    void SolveAll(const puzzle::Problem& p) {
        for (int i = 0; i < kCellCount; ++i) {
            if (p.givens[i] == 0) {
                Choose(p.solution[i] - 1);
                ClickCell(i);
            }
        }
    }
};

}  // namespace jikaban::testing
