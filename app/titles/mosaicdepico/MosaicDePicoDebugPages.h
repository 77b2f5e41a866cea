// MosaicDePico's side of the debug drivers: its logics, free spins at once and the pose forcing.
#pragma once

#include "cabinet/SlotDebugLive.h"
#include "mosaicdepico/MosaicDePicoSlotTitle.h"

namespace app {

class MosaicDePicoDebugTitle final
    : public SlotDebugTitleLive<MosaicDePicoSlotTitle, TitleMSC, kMosaicDePicoDebugRow, msc_meter::DupGames> {
public:
    using SlotDebugTitleLive::SlotDebugTitleLive;

    // Main, double-up.
    SlotLogic* logic(int i) override;
    // No stop sequence: the title's menu has no "Auto Play Sequence".
    void advanceStopSequence() override {}
    // Five free spins, each adding as many as it shows new maracas, played and metered as the
    // feature plays them; the main result put back. Their win in credits.
    std::uint32_t playFeatureAtOnce() override;
    void setPoseForcing(bool on, std::int32_t kind) override;
};

// The title's debug handler: the drivers over the live desk, once a frame.
void updateMosaicDePicoDebug(SlotTitleDebugPage& page);

} // namespace app
