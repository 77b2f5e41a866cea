// Nocturne's side of the debug drivers: its logics, stop sequence, bonus at once and the bonus modes' inputs.
#pragma once

#include "cabinet/SlotDebugLive.h"
#include "nocturne/NocturneSlotTitle.h"

namespace app {

class NocturneDebugTitle final
    : public SlotDebugTitleLive<NocturneSlotTitle, TitleNCT, kNocturneDebugRow, nct_meter::DupGames> {
public:
    using SlotDebugTitleLive::SlotDebugTitleLive;

    // Main, double-up.
    SlotLogic* logic(int i) override;
    void advanceStopSequence() override;
    // The bonus begun and its games played in their play order with fixed choices (the Shotgun's
    // first target; the ones, the tens, then the hundreds when opened; the 12 Balette's targets in
    // order up to its END), each game's extra card leading to the next; stored as the bonus modes
    // store them. The award in credits.
    std::uint32_t playFeatureAtOnce() override;
    // The doors, the Shotgun's targets and the Machinegun's monitors by the counter over three
    // zones; the 12 Balette's targets by the counter over twelve.
    std::int32_t ownModeInput(const char* mode, std::uint32_t c) const override;
};

// The title's debug handler: the drivers over the live desk, once a frame.
void updateNocturneDebug(SlotTitleDebugPage& page);

} // namespace app
