// Exact and sampled payout ratios over the engine's own spin and scoring.
#include "Payout.h"

#include <algorithm>
#include <cmath>

#include "framework/SimulationLogic.h"
#include "framework/SlotLogic.h"

namespace slottools {

// Measures the payout by driving the engine through spin and roundWin and gathering sums of wins
// and squared wins. The exact pass forces each stop combination in turn and weighs it by its
// chance, while the estimate lets the generator choose and counts each spin once. Both score
// through roundWin, which refreshes the window before evaluating, so their figures are directly
// comparable.
uint32_t roundWin(app::SlotLogic& engine, const PayoutMode& mode)
{
    engine.updateWindow();
    engine.evaluateLines();
    engine.evaluateScatters();
    const uint32_t main = mode.ways ? engine.evaluateWays(mode.lastReel, 1) : engine.totalLineWin(1);
    return main + engine.totalScatterWin(1);
}

PayoutStats exactPayout(app::SlotLogic& engine, app::SimulationLogic& simulation, const PayoutMode& mode)
{
    const int32_t reels = engine.reelCount();
    // Weights are multiplied across the reels, and such products and their sums can outgrow 64
    // bits.
    unsigned __int128 weightSum = 0, winSum = 0, hitWeight = 0;
    long double squareSum = 0;
    const uint64_t combinations = simulation.combinationCount();
    for (uint64_t i = 0; i < combinations; ++i) {
        simulation.forceStopsFromIndex(static_cast<int64_t>(i));
        unsigned __int128 weight = 1;
        for (int32_t r = 0; r < reels && weight != 0; ++r)
            weight *= engine.strip(r)[engine.forcedStop(r)].weight;
        if (weight == 0)
            continue;  // never drawn
        // Forced stops still take effect through an ordinary spin, so the spin cannot be skipped.
        engine.spin(simulation.random());
        const uint32_t win = roundWin(engine, mode);
        weightSum += weight;
        winSum += weight * win;
        squareSum += static_cast<long double>(weight) * win * win;
        if (win)
            hitWeight += weight;
    }
    // Otherwise the engine's next spins would keep landing on the last combination.
    engine.setStopForced(false);
    PayoutStats stats;
    stats.rounds = combinations;
    // No combination can be drawn, so only rounds is filled in and the division by zero is
    // avoided.
    if (weightSum == 0)
        return stats;
    const long double total = static_cast<long double>(weightSum);
    const long double mean = static_cast<long double>(winSum) / total;
    // Weights 3 and 1 with wins 0 and 8 at cost 2 give mean 8 / 4 = 2 and variance 64 / 4 - 4 =
    // 12, so ratio 1, deviation 1.732 and hit rate 0.25.
    const long double variance = squareSum / total - mean * mean;
    stats.ratio = static_cast<double>(mean / mode.cost);
    stats.deviation = static_cast<double>(std::sqrt(std::max(variance, 0.0L)) / mode.cost);
    stats.hitRate = static_cast<double>(static_cast<long double>(hitWeight) / total);
    return stats;
}

PayoutStats estimatePayout(app::SlotLogic& engine, app::Random& random, const PayoutMode& mode, uint64_t spins)
{
    // Stops left forced by a caller would make the spins anything but random.
    engine.setStopForced(false);
    long double sum = 0, squares = 0;
    uint64_t hits = 0;
    for (uint64_t i = 0; i < spins; ++i) {
        engine.spin(random);
        const uint32_t win = roundWin(engine, mode);
        sum += win;
        squares += static_cast<long double>(win) * win;
        hits += win != 0;
    }
    PayoutStats stats;
    stats.rounds = spins;
    if (spins == 0)
        return stats;
    const long double mean = sum / spins;
    const long double variance = squares / spins - mean * mean;
    stats.ratio = static_cast<double>(mean / mode.cost);
    stats.deviation = static_cast<double>(std::sqrt(std::max(variance, 0.0L)) / mode.cost);
    stats.hitRate = static_cast<double>(hits) / static_cast<double>(spins);
    return stats;
}

}  // namespace slottools
