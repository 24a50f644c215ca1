// The game: Form1's handled events routed to their handlers, and what each event did to the game
// told to listeners, whatever raised it (a click, a key, a timer, a test).
#pragma once

#include <cstdint>
#include <vector>

#include "window/form.h"

namespace jikaban::play {

enum class GameEventKind : std::uint8_t {
    BoardLaidOut,      // a new game laid out problem `problem` (misses and clock start over)
    Placed,            // the kanji of palette slot `slot` went into `cell`
    Missed,            // a click on `cell` counted a miss, the tenth included
    MissLimitReached,  // that miss was the tenth: play is over until a new game
    Completed,         // a placement filled the last empty cell of a laid-out board
};

struct GameEvent {
    GameEventKind kind;
    int cell = -1;    // Placed, Missed, MissLimitReached, Completed
    int slot = -1;    // Placed
    int problem = 0;  // BoardLaidOut
    friend bool operator==(const GameEvent&, const GameEvent&) = default;
};

// Told of each game event as its handler returns, in the order they happened, before the next
// event is delivered. A listener reads the form; it never writes it nor raises events.
class GameListener {
public:
    virtual void GameChanged(const GameEvent& event) = 0;

protected:
    ~GameListener() = default;
};

class Game {
public:
    // Connects every handled event of the form to its handler; the form must outlive the game.
    explicit Game(Form1& form);
    // Disconnects the handlers: the form raises nothing into a game that is gone.
    ~Game();
    Game(const Game&) = delete;  // the handlers refer to this game
    Game& operator=(const Game&) = delete;

    Form1& Form() { return form_; }
    const Form1& Form() const { return form_; }

    // A listener stays until removed, and must be removed before it is destroyed; listeners are
    // told in the order they were added.
    void AddListener(GameListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(GameListener* listener) { std::erase(listeners_, listener); }

private:
    void NewGame();
    void CellClicked(int cell);
    void Tell(const GameEvent& event);

    Form1& form_;
    std::vector<GameListener*> listeners_;
};

}  // namespace jikaban::play
