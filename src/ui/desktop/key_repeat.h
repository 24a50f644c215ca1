// How an X server repeats a held key for the game.
#pragma once

namespace jikaban::ui {

// Asks the X server behind Qt's connection to repeat a held key as presses alone, with no release
// between them (XKB's detectable auto-repeat), so that a release always means the key went up.
// By default the server sends each repeat as a release and a press stamped with one time, and an
// event an input method sends on has lost that time: a repeat would then look like the key
// pressed again. Nothing on other platforms, nor on a server without XKB, which keeps its pairs.
void RepeatHeldKeysAsPresses();

}  // namespace jikaban::ui
