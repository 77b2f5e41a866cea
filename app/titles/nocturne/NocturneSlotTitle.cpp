// Nocturne's answers to the common slot flow, over the program's Nocturne core and blocks 0 and 9 to 12.
#include "nocturne/NocturneSlotTitle.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "cabinet/BackupCommon.h"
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
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/slot/BottomMessage.h"
#include "media/GameSound.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneForcedOutcome.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_Counter.h"
#include "nocturne/ObjectNCT_PayTable.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"

namespace app {

namespace {

// Indexed by SlotMode, so the names must stand in the order of the enum.
constexpr const char* kModeNames[] = {
    "ModeNCT_Loading",     "ModeNCT_Warning",        "ModeNCT_Logo",       "ModeNCT_AdvertiseWait",
    "ModeNCT_DemoSlotSpin", "ModeNCT_BetStartRecept", "ModeNCT_SlotSpin",  "ModeNCT_BonusIntro",
    "ModeNCT_DemoBonus",   "ModeNCT_GameResult",     "ModeNCT_Payout",     "ModeNCT_AttendantPay",
    "ModeNCT_DupSelect",   "ModeNCT_DupPlayerSelect", "ModeNCT_DupStopSpin",
};
// Catches a mode added without a name, or the reverse. It compares counts alone, so two swapped
// names would pass.
static_assert(std::size(kModeNames) == std::size_t(SlotMode::Count));

// The lists end in nullptr because playScenes and advertScenes hand out a bare pointer without a
// length.
constexpr const char* kPlayScenes[] = {"SceneNCT_Main", "SceneButtomFrame", "SceneNCT_UpMain", "SceneBigWin",
                                       nullptr};
constexpr const char* kAdvertScenes[] = {"SceneNCT_Advertise", "SceneNCT_UpAdvertise", nullptr};

// The bottom frame's messages by id, in rotation order (ORDER SLOTROWS: the profile's message
// ids index this table). %u takes the first value, the second, then their product.
struct MessageRow {
    // Lines past count are null and are not read by showMessage, so count must match the strings
    // given.
    const char* lines[3];
    std::uint32_t count;
};
// The position in the table is the id. A row must not be inserted or removed in the middle, or
// later ids would show the wrong text; an id without text keeps an empty line.
constexpr MessageRow kMessages[] = {
    /* 0 */ {{""}, 1},
    /* 1 */ {{"GAME OVER", "PLAY %u TO %u CREDITS", "INSERT MEDALS"}, 3},
    /* 2 */ {{"PLEASE CALL ATTENDANT"}, 1},
    /* 3 */ {{"GAME OVER", "PLAY %u TO %u CREDITS"}, 2},
    /* 4 */ {{"BONUS COMPLETE"}, 1},
    /* 5 */ {{""}, 1},
    /* 6 */ {{"PAY %u X %u COMBO = %u"}, 1},
    /* 7 */ {{"SCATTER PAY %u"}, 1},
    /* 8 */ {{"GOOD LUCK!"}, 1},
    /* 9 */ {{"CONGRATULATIONS!"}, 1},
    /* 10 */ {{"SELECT PLAYERS REEL"}, 1},
    /* 11 */ {{"DOUBLE UP, HALF DOUBLE OR COLLECT"}, 1},
    /* 12 */ {{"GOOD LUCK!"}, 1},
    /* 13 */ {{"WINNER!"}, 1},
    /* 14 */ {{"PUSH"}, 1},
    /* 15 */ {{"BONUS WIN!"}, 1},
    /* 16 */ {{"GAME OVER"}, 1},
    /* 17 */ {{"THANK YOU FOR PLAYING"}, 1},
    /* 18 */ {{"BONUS PAYS %u"}, 1},
    /* 19 */ {{"DEMONSTRATION"}, 1},
};
// The scatter's number in the core's pay lookup and in the pay table object.
constexpr std::uint32_t kScatterSymbol = 11;

// The demo games: the main reels restored on one of three fixed stop rows.
constexpr std::uint8_t kDemoStops[3][5] = {{7, 6, 6, 7, 5}, {92, 5, 7, 6, 101}, {31, 122, 92, 31, 6}};

// Null while there is no system context; blocks then reports that there is nothing to work on.
BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

SlotDemoCounter& demoCounter()
{
    static SlotDemoCounter counter; // the program's, kept for the whole run
    return counter;
}

} // namespace

NocturneSlotTitle::NocturneSlotTitle() : cabinet_(TitleNCT) {}
NocturneSlotTitle::~NocturneSlotTitle() = default;

// A value outside the table gets the name at index 3, ModeNCT_AdvertiseWait. The cast to an
// unsigned type sends negative values the same way.
const char* NocturneSlotTitle::modeName(SlotMode mode) const
{
    const auto i = std::size_t(mode);
    return i < std::size(kModeNames) ? kModeNames[i] : kModeNames[3];
}

const char* const* NocturneSlotTitle::playScenes() const { return kPlayScenes; }
const char* const* NocturneSlotTitle::advertScenes() const { return kAdvertScenes; }

// The core of the current screen, or null when that screen has no holder or holds another title.
// The title is compared first because static_cast checks nothing: another title's core would be
// used as if it were Nocturne's. It is looked up at each call, so callers test the result each
// time.
GameLogicNCT* NocturneSlotTitle::core()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    if (holder == nullptr || holder->title() != TitleNCT)
        return nullptr;
    return static_cast<GameLogicNCT*>(holder->getTitleCore());
}

// Gives the operations references into the live backup, so what they write lands in the blocks
// directly. The result is empty without a backup and on screens other than 0; callers then do
// nothing or return a neutral value.
std::optional<NocturneBlocks> NocturneSlotTitle::blocks()
{
    BackupUserAppli* b = backup();
    if (b == nullptr || currentScreen() != 0)
        return std::nullopt;
    // Turns a block kind into this title's own block. The casts below rely on each kind being
    // paired with its class, since static_cast does not verify it.
    const auto block = [b](std::uint32_t kind) { return b->getBlock(titleBlockIndex(TitleNCT, kind)); };
    return NocturneBlocks{
        *b->common(), *static_cast<BackupNCT_Common*>(block(TitleBlockCommon)),
        *static_cast<BackupNCT_Meter*>(block(TitleBlockMeter)),
        *static_cast<BackupNCT_LastGame*>(block(TitleBlockLastGame)),
        *static_cast<BackupNCT_Setting*>(block(TitleBlockSetting)), b->sysMeter()};
}

void NocturneSlotTitle::setupDemoPresets()
{
    if (DemoSikomiManager* menu = demoPresetMenu())
        nocturne_ops::setupDemoPresets(*menu);
}

void NocturneSlotTitle::restoreLastGame()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        nocturne_ops::restoreLastGame(*c, b->title);
}

void NocturneSlotTitle::startGame()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    // A debug driver's outcome file comes first, then the FREE PLAY preset menu's choice.
    nocturne_ops::ForcedGame forced{};
    // Asked first, and the answer decides whether the menu is consulted at all. In a forced game
    // takeDemoPreset is not called, so a selected preset stays in the menu for the following game.
    const bool isForced = takeForcedMainGame(*c, forced);
    const std::int32_t preset = isForced ? 0 : nocturne_ops::takeDemoPreset(demoPresetMenu(), cabinet_.freePlay());
    nocturne_ops::startGame(*c, *b, isForced ? &forced : nullptr, preset);
}

// 0 when the core or the blocks are not available, which the caller cannot tell from a losing
// spin.
std::uint32_t NocturneSlotTitle::spinWin()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    return c && b ? nocturne_ops::mainWin(*c, b->common) : 0;
}

// Needs the core but not the blocks, as the level comes from the cabinet's line value.
bool NocturneSlotTitle::isFeatureTriggered()
{
    GameLogicNCT* c = core();
    return c && c->isBonusTriggered(std::int32_t(cabinet_.lines()));
}

// Has to come before the first bonus total is added, because it sets the totals to 0. The targets
// drawn in startGame stay.
void NocturneSlotTitle::beginFeature()
{
    if (auto b = blocks())
        nocturne_ops::clearBonusState(*b);
}

// Called once per win: when it answers DupSelect, the double-up ledger has already been begun.
// Without blocks the game simply goes to its result.
SlotMode NocturneSlotTitle::chooseAfterWinMode()
{
    auto b = blocks();
    if (!b)
        return SlotMode::GameResult;
    // The credit limit is tested with the game's whole win, the same value 13 that the operation
    // compares with the try limit.
    const bool limit = cabinet_.exceedsCreditLimit(b->common.getValue13());
    return nocturne_ops::chooseAfterWinMode(*b, limit) == nocturne_ops::AfterWin::DupSelect ? SlotMode::DupSelect
                                                                                          : SlotMode::GameResult;
}

// Sets the reels directly instead of going through startGame, so a demo game takes no credit and
// leaves the stored game and its record alone.
void NocturneSlotTitle::playDemoGame()
{
    // The number indexes kDemoStops unchecked, so the counter must stay within its three rows. It
    // advances even when there is no core to show the game.
    const std::uint32_t entry = demoCounter().next();
    if (GameLogicNCT* c = core())
        c->restoreMainSpin(kDemoStops[entry]);
}

std::uint32_t NocturneSlotTitle::demoWin()
{
    // The demo plays field B's lines of field A's bet; the ways are scored as lines 0 to lines - 1,
    // here, since the core counts its ways per reel and leaves the lines unscored.
    GameLogicNCT* c = core();
    if (c == nullptr)
        return 0;
    // The line wins have to be evaluated before they are summed, or the sum would not belong to
    // the reels now showing.
    c->mainSlot().evaluateLines();
    // The last line is given as an index from 0: for 25 lines it is 24.
    return c->mainSlot().lineWinsUpTo(std::int32_t(fieldB()) - 1, fieldA());
}

namespace {
// Reads a little-endian 32-bit field at a byte offset of the Common record. Without blocks it
// gives 0, so the double-up getters below need no check of their own.
std::uint32_t commonU32(std::uint32_t offset)
{
    auto b = NocturneSlotTitle::blocks();
    return b ? le::get32(b->title.data() + offset) : 0;
}
} // namespace

std::uint32_t NocturneSlotTitle::dupStake() const { return commonU32(nct_common::DupStake); }
std::uint32_t NocturneSlotTitle::dupBanked() const { return commonU32(nct_common::DupKept); }
std::uint32_t NocturneSlotTitle::dupTries() const { return commonU32(nct_common::DupTurns); }

// 0 without blocks, the same value that startGame leaves in the field for a new game.
std::uint8_t NocturneSlotTitle::dupPick() const
{
    auto b = blocks();
    return b ? b->title.data()[nct_common::DupPick] : 0;
}

// The pick goes straight into the backup record. It must be there before dupOutcome or
// settleDoubleUpRound, which read the player's card by it.
void NocturneSlotTitle::setDupPick(std::uint8_t pick)
{
    if (auto b = blocks())
        b->title.data()[nct_common::DupPick] = pick;
}

void NocturneSlotTitle::startDoubleUpRound(bool half)
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (!c || !b)
        return;
    std::uint8_t forced[4];
    const bool isForced = takeForcedDoubleUpStops(*c, forced);
    // A null pointer lets the core choose the stops. The array is filled only for a forced round,
    // so it must not be passed on otherwise.
    nocturne_ops::startDoubleUpTurn(*c, *b, half, isForced ? forced : nullptr);
}

void NocturneSlotTitle::dupOutcome(std::uint32_t& comparison, std::uint32_t& lineBonus, std::uint32_t& amount)
{
    // Cleared first, so that the caller gets zeros and not its old values when the core or the
    // blocks are missing.
    comparison = lineBonus = amount = 0;
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        nocturne_ops::doubleUpOutcome(*c, *b, comparison, lineBonus, amount);
}

// Reads the stored pick and the reels in the core, so after a restart restoreDoubleUpReels or
// restoreLastGame has to come first.
void NocturneSlotTitle::settleDoubleUpRound()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        nocturne_ops::settleDoubleUpTurn(*c, *b);
}

// Restores the double-up reels alone; the main reels keep their position, unlike in
// restoreLastGame.
void NocturneSlotTitle::restoreDoubleUpReels()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        c->restoreDoubleUpSpin(b->title.data() + nct_common::DupStops);
}

// The time is taken here and passed down, as in recordGameMeters, so the operations themselves
// read no clock.
void NocturneSlotTitle::recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths)
{
    if (auto b = blocks())
        nocturne_ops::recordAttendantPay(*b, cause, amountHundredths, getCurrentTime());
}

// Not limited to games with a feature: recordGameStats also books the main game's bet and win and
// writes the head of the record. It therefore runs for each game, once, and before
// recordGameMeters, which finishes that record.
void NocturneSlotTitle::recordFeatureMeters()
{
    GameLogicNCT* c = core();
    auto b = blocks();
    if (c && b)
        nocturne_ops::recordGameStats(*c, *b);
}

void NocturneSlotTitle::recordDoubleUpMeters()
{
    if (auto b = blocks())
        nocturne_ops::recordDoubleUpMeters(*b);
}

void NocturneSlotTitle::recordGameMeters(bool paidByAttendant)
{
    if (auto b = blocks())
        nocturne_ops::recordGameMeters(*b, paidByAttendant, getCurrentTime());
}

void NocturneSlotTitle::completeAttendantPay()
{
    if (ModeCabinet* c = modeCabinet())
        c->completeAttendantPay();
}

// An id outside the table leaves the bottom frame as it was.
void NocturneSlotTitle::showMessage(std::uint32_t id, std::uint32_t a, std::uint32_t b)
{
    if (id >= std::size(kMessages))
        return;
    const MessageRow& row = kMessages[id];
    char text[3][64]; // a formatted line holds at most 63 characters
    const char* lines[3] = {};
    for (std::uint32_t i = 0; i < row.count; ++i) {
        // All three values are passed for every line, and snprintf ignores those the text does not
        // use. Texts may therefore hold up to three %u and no other conversion. Example: id 6 with
        // 10 and 3 gives PAY 10 X 3 COMBO = 30.
        std::snprintf(text[i], sizeof text[i], row.lines[i], a, b, a * b);
        lines[i] = text[i];
    }
    showBottomLines(objects_.buttomFrame(), familyRow(), lines, row.count);
}

// Returns false whether or not there was a title object to start.
bool NocturneSlotTitle::playLogo()
{
    if (ObjectNCT_UpAdvertise* title = objects_.titleAdvert())
        title->startTitle();
    return false;
}

// Brings the screen objects in line with the cabinet's bet. Each object may be absent and is
// skipped on its own.
void NocturneSlotTitle::showAppliedBet()
{
    if (ObjectNCT_Background* back = objects_.background())
        back->setSideLevel(cabinet_.lines());
    if (ObjectNCT_SlotSymbol* symbols = objects_.slotSymbol())
        symbols->setInvalidZone(std::int32_t(cabinet_.lines()));
    ObjectNCT_PayTable* table = objects_.payTable();
    GameLogicNCT* c = core();
    // The background and the symbols are already updated here; a missing table or core costs the
    // pay numbers alone.
    if (table == nullptr || c == nullptr)
        return;
    // The scatter pays on the total bet, the ways on the bet per unit.
    const std::uint32_t bet = cabinet_.betPerLine();
    // Turns the bet per unit into the total bet for the scatter row. With a pay of 5, a bet of 2
    // and a multiplier of 50, a ways symbol shows 10 and the scatter 500.
    const std::uint32_t multiplier = ObjectNCT_Counter::levelMultiplier(cabinet_.lines());
    for (std::uint32_t count = 3; count <= 5; ++count) {
        for (std::uint32_t symbol = 1; symbol <= 8; ++symbol)
            table->setPayNumber(symbol, count, c->payFor(symbol, count) * bet);
        table->setPayNumber(kScatterSymbol, count, c->payFor(kScatterSymbol, count) * bet * multiplier);
    }
}

// The app:: is needed: inside the class the plain name finds this method first, and the call would
// recurse without end. The same goes for stopSound.
void NocturneSlotTitle::playSound(std::uint32_t id) { app::playSound(std::int32_t(id)); }
void NocturneSlotTitle::stopSound(std::uint32_t id) { app::stopSound(std::int32_t(id)); }

} // namespace app
