// A slot title's debug drivers and overlay over the running program: what every title's binding shares.
#pragma once

#include <cstdint>

#include "cabinet/DebugDeskLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/slot/ObjectSlotFrameParam.h"
#include "framework/slot/SlotDebugPages.h"

namespace app {

// The drivers' view of a title whose flow is FlowT (its static core() names the running
// program's core, null where this screen has none), whose id is Title, whose row is Row and whose
// meter block keeps its double-up PLAY GAMES at DupPlayed. A title's binding derives from it with
// its logics, stop sequence and feature.
template <class FlowT, std::uint32_t Title, const SlotDebugRow& Row, std::uint32_t DupPlayed>
class SlotDebugTitleLive : public SlotDebugTitle {
public:
    using Flow = FlowT;
    static constexpr std::uint32_t kTitleId = Title;
    static constexpr const SlotDebugRow& kRow = Row;

    explicit SlotDebugTitleLive(Flow& flow) : flow_(flow) {}

    const SlotDebugRow& row() const override { return Row; }
    SlotTitle* flow() override { return Flow::core() != nullptr ? &flow_ : nullptr; }
    const char* modeName(SlotMode mode) const override { return flow_.modeName(mode); }
    std::uint64_t playedGames() const override { return meters_.meter(meter_offset::PlayedGames); }
    std::uint64_t doubleUpPlayedGames() const override { return meters_.meter(DupPlayed); }

protected:
    Flow& flow_;

private:
    DebugDeskLive meters_{Title};
};

// The title's debug handler (TitleLogicHooks::updateSlotDebug): the drivers over the live desk,
// once a frame.
template <class Binding> void updateSlotDebugLive(SlotTitleDebugPage& page)
{
    typename Binding::Flow flow;
    Binding title(flow);
    DebugDeskLive desk(Binding::kTitleId);
    SlotDebugPages(page, title, desk).update();
}

// The family's overlay on a title's row, live desk and drivers; the title's object class
// (Object<T>_FrameParam) derives from it and registers its name.
template <class Binding>
class ObjectSlotFrameParamLive : public ObjectSlotFrameParam {
public:
    ObjectSlotFrameParamLive() : ObjectSlotFrameParam(Binding::kRow) {}

protected:
    SlotDebugDesk* desk() override { return &desk_; }
    SlotDebugTitle* debugTitle() override { return &title_; }

private:
    DebugDeskLive desk_{Binding::kTitleId};
    typename Binding::Flow flow_;
    Binding title_{flow_};
};

} // namespace app
