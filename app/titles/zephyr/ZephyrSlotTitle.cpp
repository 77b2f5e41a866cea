// Zephyr's answers to the common slot flow, over the program's Zephyr core and blocks 0 and 4 to 7.
#include "zephyr/ZephyrSlotTitle.h"

#include <iterator>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "media/GameSound.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrForcedOutcome.h"
#include "zephyr/ZephyrOperations.h"

namespace app {

namespace {

// Connects the common slot flow to Zephyr's game operations. A game call fetches the core and the
// backup blocks, gives up quietly or answers with a neutral value when one it needs is absent, and
// otherwise hands over to zephyr_ops. The core belongs to the current screen, while the blocks are
// given out on screen 0 alone, so the same call can work on one screen and do nothing on another.
// Game state lives in the core and the Common block rather than here: the double-up values are
// read from the block's bytes on every call, so they follow whatever the operations last stored.
constexpr const char* kModeNames[] = {
    "ModeZPR_Loading",     "ModeZPR_Warning",     "ModeZPR_Logo",         "ModeZPR_AdvertiseWait",
    "ModeZPR_DemoSlotSpin", "ModeZPR_BetStartRecept", "ModeZPR_SlotSpin",   "ModeZPR_BonusFeature",
    "ModeZPR_DemoBonusFeature", "ModeZPR_GameResult", "ModeZPR_Payout",     "ModeZPR_AttendantPay",
    "ModeZPR_DupSelect",   "ModeZPR_DupPlayerSelect", "ModeZPR_DupStopSpin",
};
// Catches a mode added without a name, but not names in the wrong order: the entries must follow
// the order of SlotMode, as modeName() indexes the table by the mode's value.
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

// The closing nullptr marks the end, as playScenes() returns a bare pointer without a length.
constexpr const char* kPlayScenes[] = {"SceneZPR_Main", "SceneButtomFrame", "SceneZPR_UpMain", "SceneBigWin",
                                       nullptr};

BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

} // namespace

ZephyrSlotTitle::ZephyrSlotTitle() : cabinet_(TitleZPR) {}
ZephyrSlotTitle::~ZephyrSlotTitle() = default;

const char* ZephyrSlotTitle::modeName(SlotMode mode) const
{
    const auto i = std::size_t(mode);
    // A value outside the table, SlotMode::Count included, answers with entry 3,
    // "ModeZPR_AdvertiseWait", so the caller gets a usable name and never null.
    return i < std::size(kModeNames) ? kModeNames[i] : kModeNames[3];
}

const char* const* ZephyrSlotTitle::playScenes() const { return kPlayScenes; }

GameLogicZPR* ZephyrSlotTitle::core()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    // The title must be compared before the cast below: static_cast does not check the type, and
    // another title's core would be read as a GameLogicZPR.
    if (holder == nullptr || holder->title() != TitleZPR)
        return nullptr;
    return static_cast<GameLogicZPR*>(holder->getTitleCore());
}

std::optional<ZephyrBlocks> ZephyrSlotTitle::blocks()
{
    // Money is the main screen's: an upper screen's modes show, never book.
    BackupUserAppli* b = backup();
    // On any screen but 0 the result is empty, so the booking methods do nothing there and the
    // double-up getters answer 0.
    if (b == nullptr || currentScreen() != 0)
        return std::nullopt;
    // The casts below rest on the kind alone: each kind has to be paired with its own block class,
    // since nothing checks the type at run time.
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleZPR, kind)); };
    return ZephyrBlocks{
        *b->common(), *static_cast<BackupZPR_Common*>(block(TitleBlockCommon)),
        *static_cast<BackupZPR_Meter*>(block(TitleBlockMeter)),
        *static_cast<BackupZPR_LastGame*>(block(TitleBlockLastGame)),
        *static_cast<BackupZPR_Setting*>(block(TitleBlockSetting)), b->sysMeter()};
}

void ZephyrSlotTitle::setupDemoPresets()
{
    if (DemoSikomiManager* menu = demoPresetMenu())
        zephyr_ops::setupDemoPresets(*menu);
}

void ZephyrSlotTitle::restoreLastGame()
{
    // Core and blocks are looked up anew on every call instead of being kept, because both depend
    // on the screen that is current at that moment.
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::restoreLastGame(*c, b->title);
}

void ZephyrSlotTitle::startGame()
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    // A debug driver's outcome file comes first, then the FREE PLAY preset menu's choice.
    std::uint8_t forced[20];
    // Taken before the forced stops are tried, so the menu's choice is used up even when those
    // win. With preset 3 selected and forced stops present, this game plays the forced stops and
    // preset 3 does not carry over to the next.
    const std::uint32_t preset = zephyr_ops::takeDemoPreset(demoPresetMenu(), cabinet_.freePlay());
    const bool isForced =
        takeForcedMainStops(*c, forced) || (preset != 0 && zephyr_ops::presetStops(*c, preset, forced));
    // The buffer holds valid stops only when isForced is true; otherwise it is uninitialised and
    // must not be passed, and nullptr asks for a drawn outcome.
    zephyr_ops::startGame(*c, *b, isForced ? forced : nullptr);
    // The pools were fed by the bet; last game's bonus reels leave with it.
    showProgressiveAmounts();
    hideBonusDisplays();
}

std::uint32_t ZephyrSlotTitle::spinWin()
{
    GameLogicZPR* c = core();
    return c ? c->mainLineWin(cabinet_.betPerLine(), std::int32_t(cabinet_.lines())) : 0;
}

bool ZephyrSlotTitle::isFeatureTriggered()
{
    GameLogicZPR* c = core();
    return c && c->isBonusTriggered();
}

SlotMode ZephyrSlotTitle::chooseAfterWinMode()
{
    auto b = blocks();
    // Without the blocks there is no stake to offer, so the flow goes on to the result and skips
    // double-up.
    if (!b)
        return SlotMode::GameResult;
    // The credit limit is tested here because the cabinet is not part of the blocks that the
    // operation receives.
    const bool limit = cabinet_.exceedsCreditLimit(b->common.getValue13());
    return zephyr_ops::chooseAfterWinMode(*b, limit) == zephyr_ops::AfterWin::DupSelect ? SlotMode::DupSelect
                                                                                      : SlotMode::GameResult;
}

void ZephyrSlotTitle::playDemoGame()
{
    GameLogicZPR* c = core();
    // The cycle steps before the core is tested, so a demo without a core still uses up its kind:
    // if that was kind 0, the next demo is kind 1.
    const std::uint32_t kind = zephyr_ops::demoCycle().next();
    if (c)
        zephyr_ops::playDemoKind(*c, kind);
}

namespace {
std::uint32_t commonU32(std::uint32_t offset)
{
    auto b = ZephyrSlotTitle::blocks();
    // Reads a 32-bit little-endian value at a byte offset of the Common block; 0 can mean a stored
    // zero or absent blocks.
    return b ? le::get32(b->title.data() + offset) : 0;
}
} // namespace

std::uint32_t ZephyrSlotTitle::dupStake() const { return commonU32(zpr_common::DupStake); }
std::uint32_t ZephyrSlotTitle::dupBanked() const { return commonU32(zpr_common::DupBanked); }
std::uint32_t ZephyrSlotTitle::dupTries() const { return commonU32(zpr_common::DupTries); }

std::uint8_t ZephyrSlotTitle::dupPick() const
{
    auto b = blocks();
    return b ? b->title.data()[zpr_common::DupPick] : 0;
}

void ZephyrSlotTitle::setDupPick(std::uint8_t pick)
{
    // Without blocks the pick is dropped, and dupPick() then answers 0.
    if (auto b = blocks())
        b->title.data()[zpr_common::DupPick] = pick;
}

void ZephyrSlotTitle::startDoubleUpRound(bool half)
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[4];
    // The four stops are filled in only when this returns true; a null pointer makes the round
    // draw its own.
    const bool isForced = takeForcedDoubleUpStops(*c, forced);
    zephyr_ops::startDoubleUpRound(*c, *b, half, isForced ? forced : nullptr);
}

void ZephyrSlotTitle::dupOutcome(std::uint32_t& comparison, std::uint32_t& lineBonus, std::uint32_t& amount)
{
    // Cleared before the lookups, so the caller reads zeros rather than stale values when the core
    // or the blocks are absent.
    comparison = lineBonus = amount = 0;
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::doubleUpOutcome(*c, *b, comparison, lineBonus, amount);
}

void ZephyrSlotTitle::settleDoubleUpRound()
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::settleDoubleUpRound(*c, *b);
}

void ZephyrSlotTitle::restoreDoubleUpReels()
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::restoreDoubleUpSpin(*c, b->title.data() + zpr_common::DupStops);
}

void ZephyrSlotTitle::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    // The amount is in hundredths of a medal: 250 stands for two and a half medals.
    if (auto b = blocks())
        zephyr_ops::recordAttendantPay(*b, cause, amountHundredths, getCurrentTime());
}

void ZephyrSlotTitle::recordFeatureMeters()
{
    GameLogicZPR* c = core();
    auto b = blocks();
    if (c && b)
        zephyr_ops::recordFeatureMeters(*c, *b);
}

void ZephyrSlotTitle::recordDoubleUpMeters()
{
    if (auto b = blocks())
        zephyr_ops::recordDoubleUpMeters(*b);
}

void ZephyrSlotTitle::recordGameMeters(bool paidByAttendant)
{
    if (auto b = blocks())
        zephyr_ops::recordGameMeters(*b, paidByAttendant, getCurrentTime());
}

void ZephyrSlotTitle::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

// The app:: prefix is needed: inside the class the plain name finds this member first, and the
// call would recurse without end.
void ZephyrSlotTitle::playSound(std::uint32_t id) { app::playSound(std::int32_t(id)); }
void ZephyrSlotTitle::stopSound(std::uint32_t id) { app::stopSound(std::int32_t(id)); }

} // namespace app
