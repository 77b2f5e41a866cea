// MosaicDePico's side of the debug drivers over its core and blocks.
#include "mosaicdepico/MosaicDePicoDebugPages.h"

#include "cabinet/BackupCommon.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MscOperations.h"

namespace app {

// Lets the debug drivers reach the core's engines, play a whole feature in one call and force a
// pose. Each method does nothing without a core; here that, or an index other than 0 or 1, gives
// null.
SlotLogic* MosaicDePicoDebugTitle::logic(int i)
{
    GameLogicMSC* core = MosaicDePicoSlotTitle::core();
    if (core == nullptr)
        return nullptr;
    return i == 0 ? &core->mainEngine() : i == 1 ? &core->doubleUpEngine() : nullptr;
}

std::uint32_t MosaicDePicoDebugTitle::playFeatureAtOnce()
{
    GameLogicMSC* core = MosaicDePicoSlotTitle::core();
    auto b = MosaicDePicoSlotTitle::blocks();
    if (core == nullptr || !b)
        return 0;
    core->setBet(b->common.getBet());
    core->setFreeSpinsLeft(GameLogicMSC::kFirstFreeSpins);
    // Cells are linked before the first spin and again after each one, so every spin starts from
    // current links.
    relinkCells(*core);
    while (core->freeSpinsLeft() != 0) {
        msc_ops::playFreeSpin(*core, *b);
        relinkCells(*core);
    }
    // Read before the main result is put back over the feature's state.
    const std::uint32_t win = core->freeSpinWin();
    restoreMainResult(*core);
    return win;
}

void MosaicDePicoDebugTitle::setPoseForcing(bool on, std::int32_t kind)
{
    GameLogicMSC* core = MosaicDePicoSlotTitle::core();
    if (core == nullptr)
        return;
    core->setPoseForced(on ? 1 : 0);
    if (!on)
        return;
    // Changes the value alone and keeps the pose's other fields.
    MscPose pose = core->getPose();
    pose.value = std::uint32_t(kind);
    core->setPose(pose);
}

void updateMosaicDePicoDebug(SlotTitleDebugPage& page) { updateSlotDebugLive<MosaicDePicoDebugTitle>(page); }

} // namespace app
