// Zephyr's side of the debug drivers over its core and blocks.
#include "zephyr/ZephyrDebugPages.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

// Gives the debug drivers access to the live Zephyr core and its backup blocks. A step or a slot
// lookup goes straight to the core, while the instant feature reads bet and pools from the blocks,
// lets the core work out each award, and writes pools and awards back. With no core, lookups give
// null, steps do nothing and the feature returns 0.
SlotLogic* ZephyrDebugTitle::logic(int i)
{
    GameLogicZPR* core = ZephyrSlotTitle::core();
    if (core == nullptr)
        return nullptr;
    if (i == 0)
        return &core->mainSlot();
    if (i >= 1 && i <= 5)
        return core->miniSlot(i - 1);
    return i == 6 ? &core->doubleUpSlot() : nullptr;
}

void ZephyrDebugTitle::advanceStopSequence()
{
    if (GameLogicZPR* core = ZephyrSlotTitle::core())
        core->stepSimulation();
}

std::uint32_t ZephyrDebugTitle::playFeatureAtOnce()
{
    GameLogicZPR* core = ZephyrSlotTitle::core();
    auto b = ZephyrSlotTitle::blocks();
    if (core == nullptr || !b)
        return 0;
    const std::uint32_t totalBet = b->common.getTotalBet();
    const std::uint32_t rateIndex = b->common.getRateIndex();
    std::uint32_t win = 0, pools[5], awards[5];
    for (std::int32_t m = 0; m < 5; ++m) {
        // The award call takes the pool by reference and may change it, so it works on this copy;
        // a mini-slot that is not played stores its pool back unchanged.
        pools[m] = b->title.getPool(std::uint32_t(m), rateIndex);
        awards[m] = core->isMiniPlayed(m) ? zephyr_ops::miniAward(*core, m, totalBet, pools[m]) : 0;
        win += awards[m];
    }
    zephyr_ops::storeMiniAwards(*b, rateIndex, pools, awards);
    return win;
}

void updateZephyrDebug(SlotTitleDebugPage& page) { updateSlotDebugLive<ZephyrDebugTitle>(page); }

} // namespace app
