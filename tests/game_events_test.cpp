// What the game tells its listeners: one event for each thing a delivered event did to the game,
// whatever raised it, and the board read back through the colours the handlers write.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "play/board_reading.h"
#include "play/rules.h"
#include "play/text_rules.h"

namespace jikaban::play {

// Lets gtest print a GameEvent in a failed comparison. kNames is indexed by the kind's integer
// value, so its names must stay in the order of GameEventKind's enumerators, or a failure message
// names the wrong kind.
std::ostream& operator<<(std::ostream& out, const GameEvent& e) {
    static constexpr const char* kNames[] = {"BoardLaidOut", "Placed", "Missed", "MissLimitReached",
                                             "Completed"};
    return out << kNames[static_cast<int>(e.kind)] << "{cell " << e.cell << ", slot " << e.slot
               << ", problem " << e.problem << "}";
}

namespace {

using testing::FirstEmpty;
using testing::FirstGiven;
using testing::ProblemOf;
using testing::StartedGame;

// Keeps every event the game tells, in the order told.
struct Recorder final : GameListener {
    void GameChanged(const GameEvent& event) override { told.push_back(event); }
    std::vector<GameEvent> told;
};

// Adds the recorder to the game on construction and removes it in the destructor body, which runs
// before the recorder member is destroyed, so the game never keeps a listener that is gone.
struct RecordedGame : StartedGame {
    Recorder recorder;
    RecordedGame() { game.AddListener(&recorder); }
    ~RecordedGame() { game.RemoveListener(&recorder); }
    // What the game told since the last call.
    std::vector<GameEvent> Told() { return std::exchange(recorder.told, {}); }
};

// A wrong slot for an empty cell of problem 1.
int WrongFor(int cell) {
    // Solutions hold 1..9 and slot s-1 is the right one, so s % 9 is always a different slot: a
    // solution of 4 gives slot 4 instead of 3, and a solution of 9 wraps to slot 0.
    return ProblemOf(1).solution[cell] % 9;  // slot s-1 is right; slot s (mod 9) is not
}

using E = GameEventKind;

// want is a function, so the expected events are built when the test runs, from the same problem
// data the act used.
struct Case {
    const char* name;
    std::function<void(RecordedGame&)> act;  // played after problem 1 is laid out
    std::function<std::vector<GameEvent>()> want;
};

const Case kCases[] = {
    {"right placement",
     [](RecordedGame& g) {
         const int cell = FirstEmpty(ProblemOf(1));
         g.Choose(ProblemOf(1).solution[cell] - 1);
         g.ClickCell(cell);
     },
     [] {
         const int cell = FirstEmpty(ProblemOf(1));
         return std::vector<GameEvent>{
             {.kind = E::Placed, .cell = cell, .slot = ProblemOf(1).solution[cell] - 1}};
     }},
    {"wrong kanji",
     [](RecordedGame& g) {
         const int cell = FirstEmpty(ProblemOf(1));
         g.Choose(WrongFor(cell));
         g.ClickCell(cell);
     },
     [] { return std::vector<GameEvent>{{.kind = E::Missed, .cell = FirstEmpty(ProblemOf(1))}}; }},
    {"a given cell",
     [](RecordedGame& g) {
         g.Choose(0);
         g.ClickCell(FirstGiven(ProblemOf(1)));
     },
     [] { return std::vector<GameEvent>{{.kind = E::Missed, .cell = FirstGiven(ProblemOf(1))}}; }},
    {"choosing, the answer and the number buttons tell nothing",
     [](RecordedGame& g) {
         g.Choose(3);
         g.ClickAt({Ctl::Command2, 0});
         g.ClickAt({Ctl::Command2, 0});
         g.ClickAt({Ctl::Command3, 0});
         g.ClickAt({Ctl::Command4, 0});
         g.Ticks(5);
     },
     [] { return std::vector<GameEvent>{}; }},
    {"a click on the answer laid over the board reaches no cell",
     [](RecordedGame& g) {
         // With the answer shown first, the expected empty list means the later cell click must
         // not reach the board at all.
         g.ClickAt({Ctl::Command2, 0});
         g.Choose(0);
         g.ClickCell(FirstEmpty(ProblemOf(1)));
     },
     [] { return std::vector<GameEvent>{}; }},
    {"the tenth miss, and a click after it",
     [](RecordedGame& g) {
         g.Choose(0);
         // kMissLimit + 1 clicks on a given cell. The expectation is kMissLimit - 1 misses, then
         // the last miss together with MissLimitReached, and nothing for the extra click once the
         // limit is reached.
         for (int i = 0; i < kMissLimit + 1; ++i) {
             g.ClickCell(FirstGiven(ProblemOf(1)));
         }
     },
     [] {
         const int given = FirstGiven(ProblemOf(1));
         std::vector<GameEvent> want(kMissLimit - 1, {.kind = E::Missed, .cell = given});
         want.push_back({.kind = E::Missed, .cell = given});
         want.push_back({.kind = E::MissLimitReached, .cell = given});
         return want;
     }},
};

class GameEventsTest : public ::testing::TestWithParam<Case> {};

// Told empties the recorder, so after the laid-out check the act's events are compared by
// themselves, without the new game's event.
TEST_P(GameEventsTest, TellsWhatHappened) {
    RecordedGame g;
    g.NewGame("1");
    ASSERT_EQ(g.Told(), (std::vector<GameEvent>{{.kind = E::BoardLaidOut, .problem = 1}}));
    GetParam().act(g);
    EXPECT_EQ(g.Told(), GetParam().want());
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "a given cell" becomes "a_given_cell". The cast to unsigned char keeps isalnum defined for bytes
// above 127.
INSTANTIATE_TEST_SUITE_P(Outcomes, GameEventsTest, ::testing::ValuesIn(kCases),
                         [](const auto& tested) {
                             std::string name;
                             for (const char c : std::string(tested.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// One game plays every text in turn. The expected event comes from the same reading and lookup the
// game uses, so for each text the test checks only that BoardLaidOut is told exactly when the text
// names a problem.
TEST(GameEventsTest, ANewGameTellsTheBoardOnlyWhenItsNumberNamesAProblem) {
    RecordedGame g;
    for (const char* number : {"2", "1", " 1", "0", "3", "abc", ""}) {
        g.NewGame(number);
        const std::optional<double> n = ReadProblemNumber(number);
        const bool names = n && puzzle::FindProblem(*n);
        std::vector<GameEvent> want;
        if (names) {
            want.push_back({.kind = E::BoardLaidOut, .problem = static_cast<int>(*n)});
        }
        EXPECT_EQ(g.Told(), want) << '"' << number << '"';
    }
}

// last ends as the highest-numbered empty cell of problem 2. The checks below expect SolveAll's
// final placement to be that cell, told as Placed and then Completed.
TEST(GameEventsTest, TheLastPlacementCompletesTheBoardOnce) {
    RecordedGame g;
    g.NewGame("2");
    g.Told();
    int last = -1;
    for (int i = 0; i < kCellCount; ++i) {
        if (ProblemOf(2).givens[i] == 0) {
            last = i;
        }
    }
    g.SolveAll(ProblemOf(2));
    const std::vector<GameEvent> told = g.Told();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.back(), (GameEvent{.kind = E::Completed, .cell = last}));
    EXPECT_EQ(
        told[told.size() - 2],
        (GameEvent{.kind = E::Placed, .cell = last, .slot = ProblemOf(2).solution[last] - 1}));
    // A click on the finished board is a miss, and completes nothing again.
    g.ClickCell(0);
    EXPECT_EQ(g.Told(), (std::vector<GameEvent>{{.kind = E::Missed, .cell = 0}}));
}

// Events raised straight into the form, as a timer or an assistive tool would, are told as well.
TEST(GameEventsTest, EventsRaisedWithoutThePointerAreTold) {
    // No pointer is used here. The number box is set and its button's Click is raised directly,
    // then MouseDown and Click choose the palette slot, then a Click on the cell places it.
    RecordedGame g;
    g.form.Text1.SetText("1");
    g.form.Events().Raise({Ctl::Command1, 0}, Event::Click);
    const int cell = FirstEmpty(ProblemOf(1));
    const int slot = ProblemOf(1).solution[cell] - 1;
    g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::MouseDown);
    g.form.Events().Raise(IdOf(Ctl::Picture2, slot), Event::Click);
    g.form.Events().Raise(IdOf(Ctl::Picture1, cell), Event::Click);
    EXPECT_EQ(g.Told(), (std::vector<GameEvent>{{.kind = E::BoardLaidOut, .problem = 1},
                                                {.kind = E::Placed, .cell = cell, .slot = slot}}));
}

// Once the game is gone, the form's events reach no handler.
TEST(GameEventsTest, AGameGoneLeavesTheFormUnhandled) {
    // Inside the inner scope the game has wired the form's handlers. After it is destroyed, every
    // control and event pair below must have none left.
    Form1 form;
    {
        Game game(form);
        EXPECT_TRUE(form.Events().HasHandler(Ctl::Picture1, Event::Click));
    }
    for (int c = 0; c < kCtlCount; ++c) {
        for (int e = 0; e < kEventCount; ++e) {
            EXPECT_FALSE(form.Events().HasHandler(static_cast<Ctl>(c), static_cast<Event>(e)));
        }
    }
    // With no handler left, loading runs nothing, so the clock stays at its starting 0.
    form.RaiseLoad();  // nothing runs
    EXPECT_EQ(form.ElapsedSeconds, 0);
}

// Before a new game, nothing reads as laid out, no cell shows a kanji or an answer, and no slot is
// chosen.
TEST(BoardReadingTest, ReadsTheBoardThroughItsColours) {
    StartedGame g;
    EXPECT_FALSE(LaidOut(g.form));
    for (int i = 0; i < kCellCount; ++i) {
        EXPECT_FALSE(KanjiAt(g.form, i));
        EXPECT_FALSE(AnswerAt(g.form, i));
    }
    EXPECT_FALSE(ChosenSlot(g.form));
    for (const int number : {1, 2}) {
        const puzzle::Problem& p = ProblemOf(number);
        g.NewGame(std::to_string(number));
        EXPECT_TRUE(LaidOut(g.form));
        for (int i = 0; i < kCellCount; ++i) {
            EXPECT_EQ(IsEmpty(g.form, i), p.givens[i] == 0) << i;
            // A given cell reads as its given kanji's slot (given - 1), and an empty cell reads as
            // no kanji. AnswerAt reads solution - 1 for every cell, including empty ones.
            EXPECT_EQ(KanjiAt(g.form, i),
                      p.givens[i] == 0 ? std::nullopt : std::optional<int>(p.givens[i] - 1))
                << i;
            EXPECT_EQ(AnswerAt(g.form, i), p.solution[i] - 1) << i;
        }
        for (int k = 0; k < 9; ++k) {
            g.Choose(k);
            EXPECT_EQ(ChosenSlot(g.form), k);
        }
        // The board counts as finished only after SolveAll. It has then ended without reaching the
        // miss limit, since no miss was made.
        EXPECT_FALSE(Finished(g.form));
        g.SolveAll(p);
        EXPECT_TRUE(Finished(g.form));
        EXPECT_TRUE(Ended(g.form));
        EXPECT_FALSE(MissLimitReached(g.form));
    }
}

}  // namespace
}  // namespace jikaban::play
