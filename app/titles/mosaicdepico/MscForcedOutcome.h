// The scripted player's forced outcomes for MosaicDePico: the next game's generator state and double-up stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Random.h"
#include "mosaicdepico/GameLogicMSC.h"

namespace app {

// What the search keeps from one forced game to the next, so that only the first search
// allocates: the scratch core the games are tried on, the walk over generator states and the
// records of the game tried.
struct MscForcedSearch {
    // Room for a feature far longer than any seen: a longer game tried grows the records once.
    explicit MscForcedSearch(int32_t payoutChoice) : scratch(0, payoutChoice), walk(0) { records.reserve(64); }
    GameLogicMSC scratch;
    Random walk;
    std::vector<MscSpinRecord> records;
};

// A game of the kind the text names ("lose", "line [max units]", "any [max units]", "pose",
// "feature", "plus": six free spins, one of them added by a new maracas; "state" and 18 words:
// that stored game again), searched from the live main generator's state onward on a scratch
// core. On success the live main generator is put on the found state, so the game that starts
// next is drawn, stored and recomputed like any other.
bool seekForcedGame(GameLogicMSC& core, const std::string& text);
// The forced-outcome folder's "main" file, when one is waiting.
bool takeForcedGame(GameLogicMSC& core);

// The four double-up stops (reels 4, 6, 7, 8) of a round whose LEFT pick wins, pushes or loses
// ("win", "push", "lose") without a line bonus.
bool seekForcedDoubleUp(GameLogicMSC& core, const std::string& text, std::uint8_t out[4]);
bool takeForcedDoubleUp(GameLogicMSC& core, std::uint8_t out[4]);

} // namespace app
