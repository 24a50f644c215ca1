// Routing the form's events to their handlers, and telling what each did to the game.
#include "game.h"

#include "play/board_reading.h"
#include "play/handlers.h"
#include "play/text_rules.h"
#include "puzzle/problems.h"

namespace jikaban::play {
Game::Game(Form1& form) : form_(form) {
    EventHub& e = form_.Events();
    Form1& f = form_;
    e.Connect(Ctl::Form1, Event::Load, [&f](int, const MouseArgs&) { Form_Load(f); });
    e.Connect(Ctl::Command1, Event::Click, [this](int, const MouseArgs&) { NewGame(); });
    e.Connect(Ctl::Timer1, Event::Timer, [&f](int, const MouseArgs&) { Timer1_Timer(f); });
    e.Connect(Ctl::Picture2, Event::MouseDown,
              [&f](int i, const MouseArgs& a) { Picture2_MouseDown(f, i, a); });
    e.Connect(Ctl::Picture2, Event::Click, [&f](int i, const MouseArgs&) { Picture2_Click(f, i); });
    e.Connect(Ctl::Picture1, Event::Click, [this](int i, const MouseArgs&) { CellClicked(i); });
    e.Connect(Ctl::Command2, Event::Click, [&f](int, const MouseArgs&) { Command2_Click(f); });
    e.Connect(Ctl::Command3, Event::Click, [&f](int, const MouseArgs&) { Command3_Click(f); });
    e.Connect(Ctl::Command4, Event::Click, [&f](int, const MouseArgs&) { Command4_Click(f); });
}

Game::~Game() {
    // The game owns every handler the form has.
    for (int c = 0; c < kCtlCount; ++c) {
        for (int e = 0; e < kEventCount; ++e) {
            form_.Events().Connect(static_cast<Ctl>(c), static_cast<Event>(e), {});
        }
    }
}

void Game::NewGame() {
    // The handler lays out a board only for a number that names a problem; it leaves the number
    // box as it found it.
    const std::optional<double> number = ReadProblemNumber(form_.Text1.Text());
    const bool laysOut = number && puzzle::FindProblem(*number);
    Command1_Click(form_);
    if (laysOut) {
        Tell({.kind = GameEventKind::BoardLaidOut, .problem = static_cast<int>(*number)});
    }
}

void Game::CellClicked(int cell) {
    const bool wasEmpty = IsEmpty(form_, cell);
    const std::int16_t missesBefore = form_.MissCount;
    const bool wasFinished = Finished(form_);
    Picture1_Click(form_, cell);
    if (wasEmpty && !IsEmpty(form_, cell)) {
        Tell({.kind = GameEventKind::Placed,
              .cell = cell,
              .slot = KanjiAt(form_, cell).value_or(-1)});
    }
    if (form_.MissCount > missesBefore) {
        Tell({.kind = GameEventKind::Missed, .cell = cell});
        if (MissLimitReached(form_)) {
            Tell({.kind = GameEventKind::MissLimitReached, .cell = cell});
        }
    }
    if (!wasFinished && Finished(form_)) {
        Tell({.kind = GameEventKind::Completed, .cell = cell});
    }
}

void Game::Tell(const GameEvent& event) {
    // A copy: a listener may remove itself while it is told.
    const std::vector<GameListener*> listeners = listeners_;
    for (GameListener* l : listeners) {
        l->GameChanged(event);
    }
}

}  // namespace jikaban::play
