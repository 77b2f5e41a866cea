// Zephyr's side of the debug drivers: its logics, stop sequence, feature at once and meter limits.
#pragma once

#include "cabinet/SlotDebugLive.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

class ZephyrDebugTitle final
    : public SlotDebugTitleLive<ZephyrSlotTitle, TitleZPR, kZephyrDebugRow, zpr_meter::DupPlayed> {
public:
    using SlotDebugTitleLive::SlotDebugTitleLive;

    // Main, mini-slots 1 to 5, double-up.
    SlotLogic* logic(int i) override;
    void advanceStopSequence() override;
    // Every mini-slot whose reel shows its bonus symbol pays at once, as the bonus feature
    // pays it: its award stored, a jackpot's pool reset to its seed.
    std::uint32_t playFeatureAtOnce() override;
};

// The title's debug handler: the drivers over the live desk, once a frame.
void updateZephyrDebug(SlotTitleDebugPage& page);

} // namespace app
