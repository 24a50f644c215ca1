// Turns a stream of bytes into a long run of player and timer events on a wired game window with
// its player aids, and checks the game's rules and the aids' after every one, for the libFuzzer
// target and the seeded suite run.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "aids/aids.h"
#include "play/game.h"
#include "window/form.h"

namespace jikaban::fuzz {

// Reads the fuzz input; once it runs dry every read gives zero, so any input is a valid run.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Empty() const { return next_ >= bytes_.size(); }
    std::uint8_t Byte() { return Empty() ? 0 : bytes_[next_++]; }
    // A value in 0..n-1 (n at most 65536).
    int Below(int n);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

class EventDriver final : private play::GameListener {
public:
    EventDriver();
    ~EventDriver();
    EventDriver(const EventDriver&) = delete;
    EventDriver& operator=(const EventDriver&) = delete;

    // Plays one event chosen by the input and checks the rules. Returns what was broken, if any.
    std::optional<std::string> Step(ByteReader& in);
    // Plays events until the input runs dry or a rule is broken.
    std::optional<std::string> Run(ByteReader& in);

    // Checks every rule against the window as it is now; tests break one on purpose through Form.
    std::optional<std::string> Check() const;
    // Checks the aids' rules against this player state beside the form as it is now; Check uses
    // the aids' own, tests a doctored copy.
    std::optional<std::string> CheckAids(const aids::PlayerState& player) const;
    Form1& Form() { return form_; }
    aids::Aids& PlayerAids() { return aids_; }
    std::uint64_t Events() const { return events_; }
    std::uint64_t Ticks() const { return ticks_; }
    std::uint64_t GamesWon() const { return won_; }
    std::uint64_t GamesLost() const { return lost_; }
    // What the last step did, for a fault report.
    const std::string& LastAction() const { return action_; }

private:
    class QuietBeeper final : public Beeper {
    public:
        void Beep() override {}
    };

    // Pointer input, with the click the pointer rules promise recorded in the expected state.
    void Press(int x, int y, MouseButton button);
    void Release(int x, int y, MouseButton button);
    void ClickAt(ControlId id);
    void ClickCell(int cell);
    void PlaceCorrectly(ByteReader& in);
    void Tick(int count);
    void Load();
    // The player's own acts on the aids, as the window performs them for its keys and timer.
    void ToggleNote(int cell, int slot);
    void PassTime(int ms);
    bool BoardFull() const;
    // What a cell looked like as the click on it began.
    struct Before {
        bool cellEmpty = false;
        bool choiceRight = false;
    };
    void ClickHappened(ControlId id, Before before);
    // The game tells what a click did; the rules say what that must be.
    void GameChanged(const play::GameEvent& event) override { told_.push_back(event); }
    void ExpectTold(const std::vector<play::GameEvent>& expected, const char* what);
    // Keeps the window as it is now, for what the next action may change.
    void BeginAction();
    void PointerAt(ByteReader& in, int& x, int& y);

    Form1 form_;
    play::Game game_{form_};
    QuietBeeper beeper_;
    std::int64_t nowMs_ = 0;  // the aids' clock: ticks and waits move it on
    aids::Aids aids_;
    std::optional<ControlId> pressed_;
    std::vector<play::GameEvent> told_;  // since the click or tick being played began

    // The window as the action being played began, for what an action may change: a step is one
    // action, or a run of right placements one action each.
    std::bitset<kCellCount> emptyAtStep_;
    std::optional<std::int64_t> flashAtStep_;
    int missesAtStep_ = 0;

    // What the rules say the state must be, kept from the events alone.
    bool playing_ = false;
    bool missesShown_ = false;
    int expectedSeconds_ = 0;
    int misses_ = 0;
    std::optional<std::string> fault_;

    std::uint64_t events_ = 0;
    std::uint64_t ticks_ = 0;
    std::uint64_t won_ = 0;
    std::uint64_t lost_ = 0;
    std::string action_;
};

// Text for the problem-number box: numerals of every shape, full-width forms, extremes, empty
// text, broken UTF-8 and very long strings.
std::string RandomNumberText(ByteReader& in);

}  // namespace jikaban::fuzz
