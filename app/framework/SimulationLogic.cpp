// Exhaustive stop enumeration over a reel engine, for payout checks and the debug overlay.
#include "framework/SimulationLogic.h"

#include "framework/SlotLogic.h"

namespace app {

SimulationLogic::SimulationLogic(uint32_t seed) : random_(seed) {}

SimulationLogic::~SimulationLogic() = default;

void SimulationLogic::attachSlotLogic(SlotLogic& engine)
{
    engine_ = &engine;
    reelCount_ = engine.reelCount();
    lengths_.assign(reelCount_, 0);
    digits_.assign(reelCount_, 0);
    combinations_ = reelCount_ > 0 ? 1 : 0;
    for (int32_t r = 0; r < reelCount_; ++r) {
        lengths_[r] = engine.reelLength(r);
        combinations_ *= static_cast<uint64_t>(lengths_[r]);
    }
}

void SimulationLogic::forceStopsFromIndex(int64_t index)
{
    if (!engine_)
        return;
    // Mixed radix from the last reel up: the place value of a reel is the
    // product of the lengths of the reels to its right, so strips of unequal
    // lengths enumerate every combination once.
    int64_t place = 1;
    for (int32_t r = reelCount_ - 1; r >= 0; --r) {
        const int64_t length = lengths_[r];
        digits_[r] = length > 0 ? static_cast<int32_t>((index / place) % length) : 0;
        if (length > 0)
            place *= length;
        engine_->setForcedStop(r, digits_[r]);
    }
    engine_->setStopForced(true);
}

void SimulationLogic::step()
{
    ++stepCounter_;
    forceStopsFromIndex(stepCounter_);
}

}  // namespace app
