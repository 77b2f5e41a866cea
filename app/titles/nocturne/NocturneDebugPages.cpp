// Nocturne's side of the debug drivers over its core and blocks.
#include "nocturne/NocturneDebugPages.h"

#include <cstring>

#include "cabinet/LittleEndian.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneBonusDraws.h"
#include "nocturne/NocturneModes.h"
#include "nocturne/NocturneOperations.h"

namespace app {

namespace {

namespace n = nct_common;

// One shooting game of the bonus with the drivers' fixed choices, its shots and total stored as
// its mode stores them; whether it handed on an extra card.
bool playShootingGame(const NocturneBlocks& b, std::uint32_t kind)
{
    std::uint8_t* c = b.title.data();
    bool extra = false;
    switch (kind) {
    case nocturne::kMachinegun: {
        // The ones and the tens; the hundreds only once the ones have opened them.
        std::uint8_t mask = 1 | 2;
        extra = c[n::MachinegunExtra + 2] != 0 || c[n::MachinegunExtra + 1] != 0;
        if (c[n::MachinegunUnlock] != 0) {
            mask |= 4;
            extra = extra || c[n::MachinegunExtra] != 0;
        }
        c[n::MachinegunMask] = mask;
        nocturne_ops::addMachinegunTotal(b);
        break;
    }
    case nocturne::kBalette: {
        std::uint32_t mask = 0;
        for (std::uint32_t t = 0; t < BaletteDraw::kTargets; ++t) {
            mask |= 1u << t;
            extra = extra || c[n::BaletteExtraTarget] == t + 1;
            if (c[n::BaletteEntries + t] == BaletteDraw::kEndEntry)
                break;
        }
        le::put16(c + n::BaletteMask, std::uint16_t(mask));
        nocturne_ops::addBaletteTotal(b);
        break;
    }
    default:
        c[n::ShotgunPick] = 1; // the first target
        extra = c[n::ShotgunExtra] != 0;
        nocturne_ops::addShotgunTotal(b);
        break;
    }
    return extra;
}

} // namespace

SlotLogic* NocturneDebugTitle::logic(int i)
{
    GameLogicNCT* core = NocturneSlotTitle::core();
    if (core == nullptr)
        return nullptr;
    return i == 0 ? &core->mainSlot() : i == 1 ? &core->doubleUpSlot() : nullptr;
}

void NocturneDebugTitle::advanceStopSequence()
{
    if (GameLogicNCT* core = NocturneSlotTitle::core())
        core->stepSimulation();
}

std::uint32_t NocturneDebugTitle::playFeatureAtOnce()
{
    GameLogicNCT* core = NocturneSlotTitle::core();
    auto b = NocturneSlotTitle::blocks();
    if (core == nullptr || !b)
        return 0;
    flow_.beginFeature();
    std::uint8_t* c = b->title.data();
    // At most three games: a game's extra card leads to the next of the play order.
    for (;;) {
        const std::uint8_t index = c[n::BonusIndex];
        c[n::DoorsUsed + index % 3] = 1; // the doors in order
        const std::uint32_t kind = c[n::BonusKinds + index % 3];
        const bool extra = playShootingGame(*b, kind < nocturne::kBonusKinds ? kind : nocturne::kShotgun);
        c[n::ExtraCard] = extra ? 1 : 0;
        if (!extra || index >= 2)
            break;
        ++c[n::BonusIndex];
    }
    return nocturne_ops::bonusAward(*core, *b);
}

std::int32_t NocturneDebugTitle::ownModeInput(const char* mode, std::uint32_t c) const
{
    static constexpr const char* kZoneModes[] = {"ModeNCT_BonusSelect", "ModeNCT_BonusShotgun",
                                                 "ModeNCT_BonusMachinegun"};
    for (const char* zoned : kZoneModes)
        if (std::strcmp(mode, zoned) == 0)
            return nct_input::ZoneLeft + std::int32_t(c % 3);
    if (std::strcmp(mode, "ModeNCT_Bonus12Balette") == 0)
        return nct_input::ZoneTarget0 + std::int32_t(c % BaletteDraw::kTargets);
    return -1;
}

void updateNocturneDebug(SlotTitleDebugPage& page) { updateSlotDebugLive<NocturneDebugTitle>(page); }

} // namespace app
