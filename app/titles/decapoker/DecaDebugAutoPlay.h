// Deca poker's debug auto player and its holding strategies, run only from the debug-page holder.
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class DebugDesk;
class GameLogicDCP;

// Hand 1 as the strategies see it: card codes (face = code % 13, 0 the ace; suit = code / 13),
// its class, the evaluator's marks and the hint.
struct DecaHoldInput {
    std::uint8_t cards[5];
    std::uint32_t cls;
    std::uint32_t marks[5];
    bool hint;
    std::int32_t hintPosition;
};

// The five hold flags of each schedule's strategy.
void holdFourKindSpecial(const DecaHoldInput& in, bool hold[5]);
void holdDeucesWild(const DecaHoldInput& in, bool hold[5]);

// One frame: key 44 steps the state 0 -> 1 -> 0; in state 1 the auto player runs once.
void updateDecaDebug(CardTitleDebugPage& page, GameLogicDCP& core, DebugDesk& desk);

// The title's debug handler over the program's core and desk.
void updateDecaDebugLive(CardTitleDebugPage& page);

} // namespace app
