// Zephyr's side of the debug drivers: its logics, stop sequence, feature at once and meter limits.
#pragma once

#include "framework/slot/SlotDebugPages.h"

namespace app {

class ZephyrSlotTitle;

class ZephyrDebugTitle final : public SlotDebugTitle {
public:
    explicit ZephyrDebugTitle(ZephyrSlotTitle& flow) : flow_(flow) {}

    const SlotDebugRow& row() const override { return kZephyrDebugRow; }
    SlotTitle* flow() override;
    const char* modeName(SlotMode mode) const override;
    // Main, mini-slots 1 to 5, double-up.
    SlotLogic* logic(int i) override;
    void advanceStopSequence() override;
    // Every mini-slot whose reel shows its bonus symbol pays at once, as the bonus feature
    // pays it: its award stored, a jackpot's pool reset to its seed.
    std::uint32_t playFeatureAtOnce() override;
    std::uint64_t playedGames() const override;
    std::uint64_t doubleUpPlayedGames() const override;

private:
    ZephyrSlotTitle& flow_;
};

// The title's debug handler: the drivers over the live desk, once a frame.
void updateZephyrDebug(SlotTitleDebugPage& page);

} // namespace app
