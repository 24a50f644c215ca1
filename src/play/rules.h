// The game's fixed numbers that more than the handlers need to know.
#pragma once

namespace jikaban::play {

// The tenth miss ends the game.
inline constexpr int kMissLimit = 10;

}  // namespace jikaban::play
