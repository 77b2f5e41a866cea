// Forced outcomes for the scripted player: a test names the next game's kind, the core finds stops for it.
#pragma once

#include <cstdint>

namespace app {

class GameLogicZPR;

// Zephyr's files in the forced-outcome folder (cabinet/ForcedOutcome.h: only on a debug
// machine in PC mode). A file "main", when present, names the next main game: "lose",
// "win MIN MAX" (the 20 lines' win at one credit a line in MIN..MAX, no bonus), "bonus" (three
// or more bonus symbols) or 20 stop numbers; a file "dup" names the next double-up try for the
// LEFT pick: "win", "push" or "lose". Each file is consumed by the game it forces; without
// one, games are drawn. The stops are found by a fixed search that draws nothing from the
// core's generator.
bool takeForcedMainStops(GameLogicZPR& core, std::uint8_t out[20]);
bool takeForcedDoubleUpStops(GameLogicZPR& core, std::uint8_t out[4]);

} // namespace app
