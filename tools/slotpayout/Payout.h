// Payout ratio of a loaded reel engine: exact by enumerating every stop combination, or estimated by spins.
#pragma once

#include <cstdint>

namespace app {
class Random;
class SimulationLogic;
class SlotLogic;
}  // namespace app

namespace slottools {

struct PayoutMode {
    bool ways = false;     // score all ways (evaluateWays) instead of summing lines
    int32_t lastReel = 4;  // the ways' last reel
    uint32_t cost = 1;     // bet units one round costs (lines played, or the ways' bet)
};

// The win of the engine's current stops at bet 1: lines (or ways) plus scatters.
uint32_t roundWin(app::SlotLogic& engine, const PayoutMode& mode);

struct PayoutStats {
    uint64_t rounds = 0;     // combinations (exact) or spins (estimate)
    double ratio = 0;        // expected win per bet unit
    double deviation = 0;    // standard deviation of one round's win per bet unit
    double hitRate = 0;      // chance of a non-zero win
};

// Weighs every combination by the product of its stops' weights. The
// simulation must be attached to the engine; forcing is off afterwards.
PayoutStats exactPayout(app::SlotLogic& engine, app::SimulationLogic& simulation, const PayoutMode& mode);
PayoutStats estimatePayout(app::SlotLogic& engine, app::Random& random, const PayoutMode& mode, uint64_t spins);

}  // namespace slottools
