// Enumerates every stop combination of a loaded reel engine by forcing its stops in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Random.h"

namespace app {

class SlotLogic;

class SimulationLogic {
public:
    explicit SimulationLogic(uint32_t seed);
    virtual ~SimulationLogic();

    // Copies the engine's reel count and strip lengths; the engine must stay loaded.
    void attachSlotLogic(SlotLogic& engine);
    // Forces the engine's stops to combination `index`, reel 0 the most
    // significant digit, and switches the engine's forcing on.
    void forceStopsFromIndex(int64_t index);
    // Advances the step counter and forces the stops of its new value.
    void step();

    uint64_t combinationCount() const { return combinations_; }
    int64_t stepCount() const { return stepCounter_; }
    int32_t digit(int32_t reel) const { return digits_[reel]; }
    Random& random() { return random_; }

    // Free result counters for whoever drives the simulation; zero at construction.
    static constexpr int kCounters = 8;
    uint64_t counters[kCounters] = {};

private:
    Random random_;
    SlotLogic* engine_ = nullptr;
    int32_t reelCount_ = 0;
    std::vector<int32_t> lengths_;
    std::vector<int32_t> digits_;
    uint64_t combinations_ = 0;
    int64_t stepCounter_ = 0;
};

}  // namespace app
