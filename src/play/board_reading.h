// What Form1's colours say about the board: the one place that reads the handlers' encoding, where
// a kanji is known by its palette tile's colour and an empty cell by the empty cells' grey.
#pragma once

#include <optional>

#include "window/form.h"

namespace jikaban::play {

// A new game has laid out a board: no cell is left at the system colour it starts with.
bool LaidOut(const Form1& form);
// The cell waits for a kanji.
bool IsEmpty(const Form1& form, int cell);
// The palette slot (0 to 8) whose kanji the cell holds; nothing for an empty cell or a board never
// laid out.
std::optional<int> KanjiAt(const Form1& form, int cell);
// The palette slot of the answer's kanji for the cell; nothing before a board is laid out.
std::optional<int> AnswerAt(const Form1& form, int cell);
// The palette slot whose kanji the selection display shows, if any.
std::optional<int> ChosenSlot(const Form1& form);
// A laid-out board with no empty cell left.
bool Finished(const Form1& form);
// The tenth miss has ended the game.
bool MissLimitReached(const Form1& form);
// Play has ended until a new game: the tenth miss, or a finished board.
bool Ended(const Form1& form);

}  // namespace jikaban::play
