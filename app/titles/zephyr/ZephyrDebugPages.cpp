// Zephyr's side of the debug drivers over its core and blocks.
#include "zephyr/ZephyrDebugPages.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

namespace {
constexpr std::uint32_t kMaxTotalBet = 5 * 20; // the bet at which the jackpots pay the pools
}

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
    std::uint32_t win = 0;
    for (std::int32_t m = 0; m < 5; ++m) {
        std::uint32_t pool = b->title.getPool(std::uint32_t(m), rateIndex);
        const std::uint32_t award = core->isMiniPlayed(m) ? core->miniAward(m, totalBet, kMaxTotalBet, pool) : 0;
        b->title.setPool(std::uint32_t(m), rateIndex, pool);
        le::put32(b->title.data() + zpr_common::BonusAwards + 4 * std::uint32_t(m), award);
        win += award;
    }
    return win;
}

void updateZephyrDebug(SlotTitleDebugPage& page) { updateSlotDebugLive<ZephyrDebugTitle>(page); }

} // namespace app
