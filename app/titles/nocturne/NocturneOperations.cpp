// Nocturne's game operations: what a game writes to block 0, Common, Meter and LastGame, and when.
#include "nocturne/NocturneOperations.h"

#include <algorithm>
#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TitleDoubleUpLedger.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"

namespace app::nocturne_ops {

namespace {

// A ledger is built afresh for each call and dropped afterwards, so begin, startRound, storeStops
// and settleRound work together through the blocks handed in here and not through the ledger
// object.
DoubleUpLedger doubleUpLedger(const NocturneBlocks& b)
{
    return DoubleUpLedger(kNocturneDoubleUp, b.common, b.title.data(), b.meter, b.lastGame);
}

// The 16-bit totals of the Common record. A sum is kept in 32 bits and stored saturated: the
// draws never reach 65535 (largestBonusTotals), and a damaged record must not pay less by wrapping.
std::uint32_t get16(const BackupNCT_Common& t, std::uint32_t at) { return le::get16(t.data() + at); }
// Example: a stored 65000 plus 1000 makes 66000 and is stored as 65535; cut to 16 bits it would
// come back as 464.
void add16(const NocturneBlocks& b, std::uint32_t at, std::uint32_t value)
{
    const std::uint32_t sum = get16(b.title, at) + value;
    le::put16(b.title.data() + at, std::uint16_t(std::min<std::uint32_t>(sum, 0xFFFF)));
}

// Copies the core's current draws into the Common record, whose first byte c must point at. The
// addXxxTotal functions later read targets and digits from these bytes and not from the core, so a
// bonus can go on after a restart. It runs once per game, after the spin; running it in the middle
// of a bonus would wipe the pick and both masks.
void storeOutcome(const GameLogicNCT& core, std::uint8_t* c)
{
    using namespace nct_common;
    for (std::int32_t r = 0; r < 5; ++r)
        c[MainStops + r] = std::uint8_t(core.mainSlot().getStop(r));
    for (std::int32_t g = 0; g < 3; ++g)
        c[BonusKinds + g] = std::uint8_t(core.bonusKind(g));
    // 0 means no pick yet, and addShotgunTotal then adds nothing. The masks below start at 0 for
    // the same reason: no digit or target counts until its bit is set.
    c[ShotgunPick] = 0;
    const ShotgunDraw& s = core.shotgun();
    for (std::int32_t i = 0; i < 3; ++i) {
        c[ShotgunTables + i] = std::uint8_t(s.table[i]);
        c[ShotgunEntries + i] = std::uint8_t(s.entry[i]);
        c[ShotgunExtra + i] = s.extraCard[i];
    }
    const MachinegunDraw& m = core.machinegun();
    c[MachinegunMask] = 0;
    c[MachinegunUnlock] = 0;
    for (std::int32_t i = 0; i < 3; ++i) {
        c[MachinegunDigits + i] = std::uint8_t(m.digit[i]);
        c[MachinegunExtra + i] = m.extraCard[i];
        // One flag stands for all three digits: it is 1 as soon as one of them unlocks, and which
        // one it was is not kept.
        if (m.unlock[i])
            c[MachinegunUnlock] = 1;
    }
    const BaletteDraw& t = core.balette();
    // The mask has one bit per target, bit i for target i, and needs 16 bits because twelve
    // targets do not fit in a byte.
    le::put16(c + BaletteMask, 0);
    c[BaletteExtraTarget] = 0;
    for (std::uint32_t i = 0; i < BaletteDraw::kTargets; ++i) {
        c[BaletteEntries + i] = std::uint8_t(t.entry[i]);
        // Targets are numbered from 1 so that 0 can mean none. There is room for one number; if
        // several targets carried the card, the highest would be kept.
        if (t.extraCard[i])
            c[BaletteExtraTarget] = std::uint8_t(i + 1);
    }
}

} // namespace

// Puts both slots back on their stored stops. The double-up slot is needed too, since doubleUpTry
// reads the cards from the core's reels.
void restoreLastGame(GameLogicNCT& core, const BackupNCT_Common& title)
{
    core.restoreMainSpin(title.data() + nct_common::MainStops);
    core.restoreDoubleUpSpin(title.data() + nct_common::DupStops);
}

void setupDemoPresets(DemoSikomiManager& menu)
{
    menu.clearEntries();
    for (const std::string& text : GameLogicNCT::demoPresetEntries())
        menu.addEntry(text.c_str());
}

// Without FREE PLAY the menu is left as it is, so a selection made there is neither used nor lost.
std::int32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay)
{
    if (menu == nullptr || !freePlay)
        return 0;
    const std::int32_t entry = std::int32_t(menu->selection());
    // The selection is read before the reset, and the reset makes it count for one game: the next
    // call gets entry 0 unless someone selects again.
    menu->resetSelection();
    return entry;
}

std::int32_t betLevel(const BackupCommon& common) { return std::int32_t(common.getLines()); }

// Worked out from the reels as they stand in the core, so it holds for the current game until the
// next spin or restore. Nothing is stored.
std::uint32_t mainWin(const GameLogicNCT& core, const BackupCommon& common)
{
    return core.waysWin(betLevel(common), common.getBet()) + core.scatterWin(common.getTotalBet());
}

void startGame(GameLogicNCT& core, const NocturneBlocks& b, const ForcedGame* forced, std::int32_t preset)
{
    b.common.subtractCredits(b.common.getTotalBet());
    le::put32(b.common.data() + common_offset::HandPayBooked, 0);
    b.common.setValue17(0);
    // Value 13 gathers the game's win: addBonusWin adds to it, chooseAfterWinMode tests it and
    // recordGameMeters books it. A value left over from the last game would be paid again.
    b.common.setValue13(0);
    std::uint8_t* c = b.title.data();
    // Clears the bytes from DupPick up to, but not including, ExtraCard. The range follows the
    // record's layout, so a field placed between the two is cleared with every new game; ExtraCard
    // itself is left to clearBonusState.
    std::memset(c + nct_common::DupPick, 0, nct_common::ExtraCard - nct_common::DupPick);
    // A forced game goes before the preset, and a bonus order can be forced only together with the
    // stops.
    if (forced) {
        if (forced->hasOrder)
            core.forceBonusOrder(forced->order);
        core.restoreMainSpin(forced->stops);
    } else if (preset != 0) {
        core.presetMainSpin(preset);
    } else {
        core.mainSpin();
    }
    // All three ways of setting the reels end here, so a forced or preset game is stored just like
    // a drawn one.
    storeOutcome(core, c);
    // Entry 0 is the record of the game in progress. It starts empty here, recordGameStats writes
    // its head, and recordGameMeters adds the tail and copies it to entry 1.
    std::memset(b.lastGame.entry(0), 0, nct_entry::kSize);
}

// Resets the progress of a bonus but not its content: the targets, digits and order that startGame
// stored must survive, because the bonus is played from them.
void clearBonusState(const NocturneBlocks& b)
{
    std::uint8_t* c = b.title.data();
    c[nct_common::ExtraCard] = 0;
    // Covers DoorsUsed and the two bytes after it, so those must remain part of the bonus state.
    std::memset(c + nct_common::DoorsUsed, 0, 3);
    c[nct_common::BonusIndex] = 0;
    for (const std::uint32_t at : {nct_common::ShotgunTotal, nct_common::MachinegunTotal, nct_common::BaletteTotal})
        le::put16(c + at, 0);
}

std::uint32_t shotgunTotal(const BackupNCT_Common& t) { return get16(t, nct_common::ShotgunTotal); }
std::uint32_t machinegunTotal(const BackupNCT_Common& t) { return get16(t, nct_common::MachinegunTotal); }
std::uint32_t baletteTotal(const BackupNCT_Common& t) { return get16(t, nct_common::BaletteTotal); }
std::uint32_t bonusTotals(const BackupNCT_Common& t) { return shotgunTotal(t) + machinegunTotal(t) + baletteTotal(t); }

// Each call adds the picked target again, so it belongs to one pick and must not be repeated for
// it.
void addShotgunTotal(const NocturneBlocks& b)
{
    const std::uint8_t* c = b.title.data();
    const std::uint32_t pick = c[nct_common::ShotgunPick];
    // The pick counts targets from 1; 0 is "no pick yet", which has no target to read.
    if (pick < 1 || pick > 3)
        return;
    const std::uint32_t target = pick - 1;
    // Example: pick 2 is target 1, so its value comes from the second table byte and the second
    // entry byte.
    add16(b, nct_common::ShotgunTotal,
          ShotgunDraw::tableValue(c[nct_common::ShotgunTables + target], c[nct_common::ShotgunEntries + target]));
}

// Adds the opened digits at their decimal places. The mask runs against the digit order: bit 2
// opens d[0], the hundreds, and bit 0 opens d[2], the units. With digits 3, 5, 7 a mask of 5 adds
// 307 and a mask of 3 adds 57.
void addMachinegunTotal(const NocturneBlocks& b)
{
    const std::uint8_t* c = b.title.data();
    const std::uint32_t mask = c[nct_common::MachinegunMask];
    const std::uint8_t* d = c + nct_common::MachinegunDigits;
    std::uint32_t sum = 0;
    if (mask & 4)
        sum += 100u * d[0];
    if (mask & 2)
        sum += 10u * d[1];
    if (mask & 1)
        sum += d[2];
    add16(b, nct_common::MachinegunTotal, sum);
}

// Sums the values of the targets whose mask bit is set: a mask of 5 adds targets 0 and 2. The
// whole mask is counted at each call, so it is called once, when the mask is complete.
void addBaletteTotal(const NocturneBlocks& b)
{
    const std::uint8_t* c = b.title.data();
    const std::uint32_t mask = le::get16(c + nct_common::BaletteMask);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < BaletteDraw::kTargets; ++i)
        if (mask & (1u << i))
            sum += BaletteDraw::entryValue(c[nct_common::BaletteEntries + i]);
    add16(b, nct_common::BaletteTotal, sum);
}

std::uint32_t bonusAward(const GameLogicNCT& core, const NocturneBlocks& b)
{
    return core.bonusAward(betLevel(b.common), b.common.getBet(), bonusTotals(b.title));
}

// Adds the award for the totals as they stand, on top of the win so far. All three totals must be
// final by then, and a second call would add the whole award twice.
void addBonusWin(const GameLogicNCT& core, const NocturneBlocks& b)
{
    b.common.setValue13(b.common.getValue13() + bonusAward(core, b));
}

std::uint32_t largestBonusTotals()
{
    std::uint32_t shotgun = 0;
    for (std::uint32_t t = 0; t < 3; ++t)
        for (std::uint32_t e = 0; e < 5; ++e)
            shotgun = std::max(shotgun, ShotgunDraw::tableValue(t, e));
    // The largest digit of each place over its three tables. The places are maximised separately,
    // so the result is an upper bound even if no single draw shows all three: 2, 4 and 6 count as
    // 246.
    std::uint32_t digit[3] = {};
    for (std::uint32_t m = 0; m < 3; ++m)
        for (std::uint32_t g = 0; g < 3; ++g) {
            std::uint32_t n = 0;
            const MachinegunEntry* rows = MachinegunDraw::stageTable(m, g, n);
            for (std::uint32_t i = 0; i < n; ++i)
                digit[m] = std::max(digit[m], rows[i].digit);
        }
    // The loop stops short of kEndEntry, because END is counted once on its own below and must not
    // stand in for an ordinary target.
    std::uint32_t dearest = 0;
    for (std::uint32_t e = 0; e < BaletteDraw::kEndEntry; ++e)
        dearest = std::max(dearest, BaletteDraw::entryValue(e));
    const std::uint32_t balette = (BaletteDraw::kTargets - 1) * dearest + BaletteDraw::entryValue(BaletteDraw::kEndEntry);
    return shotgun + 100 * digit[0] + 10 * digit[1] + digit[2] + balette;
}

// A win equal to the try limit may still be doubled: with a limit of 500, a win of 500 goes to the
// selection and 501 to the result. The call is more than a question, since choosing DupSelect also
// begins the ledger.
AfterWin chooseAfterWinMode(const NocturneBlocks& b, bool exceedsCreditLimit)
{
    const std::uint32_t win = b.common.getValue13();
    if (exceedsCreditLimit || !b.setting.isDoubleUpOn() || win == 0 || win > b.setting.getDoubleUpTryLimit())
        return AfterWin::GameResult;
    doubleUpLedger(b).begin();
    return AfterWin::DupSelect;
}

void startDoubleUpTurn(GameLogicNCT& core, const NocturneBlocks& b, bool half, const std::uint8_t* forcedStops)
{
    DoubleUpLedger ledger = doubleUpLedger(b);
    ledger.startRound(half);
    if (forcedStops)
        core.restoreDoubleUpSpin(forcedStops);
    else
        core.presetDoubleUpSpin();
    // The stops are read back from the slot, not copied from forcedStops, so that a forced and a
    // drawn turn both store what the core really shows.
    std::uint8_t stops[4];
    for (std::int32_t r = 0; r < 4; ++r)
        stops[r] = std::uint8_t(core.doubleUpSlot().getStop(r));
    ledger.storeStops(stops);
}

namespace {
// The stored try, read from the restored double-up slot and the stored pick and stake.
DoubleUpTry doubleUpTry(GameLogicNCT& core, const NocturneBlocks& b)
{
    // The pick has to be stored before the try is built, because it decides which reel is the
    // player's card.
    const std::uint8_t pick = b.title.data()[nct_common::DupPick];
    return slotDoubleUpTry(core.doubleUpSlot(), core.dealerCard(), core.playerCard(pick), doubleUpLedger(b).stake());
}
} // namespace

// Builds the try just as settleDoubleUpTurn does, so what is shown and what is settled agree as
// long as reels, pick and stake stay unchanged in between.
void doubleUpOutcome(GameLogicNCT& core, const NocturneBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount)
{
    doubleUpLedger(b).outcome(doubleUpTry(core, b), comparison, lineBonus, amount);
}

void settleDoubleUpTurn(GameLogicNCT& core, const NocturneBlocks& b) { doubleUpLedger(b).settleRound(doubleUpTry(core, b)); }

void recordDoubleUpMeters(const NocturneBlocks& b) { doubleUpLedger(b).recordMeters(); }

void recordGameStats(const GameLogicNCT& core, const NocturneBlocks& b)
{
    const std::int32_t level = betLevel(b.common);
    const std::uint32_t bet = b.common.getBet(), total = b.common.getTotalBet();
    // Held in 64 bits so that the medal products below are computed in 64 bits and cannot wrap at
    // 32.
    const std::uint64_t rate = b.common.getRate();
    const std::uint32_t main = mainWin(core, b.common);
    // Stays 0 when no bonus was triggered, and the record then gets three zero awards.
    std::uint32_t award[3] = {};
    const bool triggered = core.isBonusTriggered(level);
    if (triggered) {
        const std::uint32_t ways = core.bonusWays(level);
        const std::uint32_t totals[3] = {shotgunTotal(b.title), machinegunTotal(b.title), baletteTotal(b.title)};
        // The award is split per bonus game by the same rule as bonusAward: 2 ways, a bet of 5 and
        // a total of 30 give 300.
        for (std::int32_t k = 0; k < 3; ++k)
            award[k] = ways * bet * totals[k];
    }
    BackupNCT_Meter& m = b.meter;
    m.add64(nct_meter::MainBet, total);
    m.add64(nct_meter::MainWin, main);
    m.add64(nct_meter::MainBetMedals, total * rate);
    m.add64(nct_meter::MainWinMedals, main * rate);
    m.add64(nct_meter::MainGames, 1);
    if (triggered) {
        m.add64(nct_meter::Bonuses, 1);
        for (std::uint32_t k = 0; k < 3; ++k) {
            // A bonus game that paid nothing is not counted as paid, though the bonus itself has
            // been counted above.
            if (award[k] == 0)
                continue;
            // The counters of the three bonus games lie 8 bytes apart, in the order Shotgun,
            // Machinegun, Balette, the same as in award.
            m.add64(nct_meter::BonusPaid + 8 * k, 1);
            m.add64(nct_meter::BonusAward + 8 * k, award[k]);
            m.add64(nct_meter::BonusAwardMedals + 8 * k, award[k] * rate);
        }
    }
    std::uint8_t* e = b.lastGame.entry(0);
    // The count does not include the game being recorded yet, hence the 1: after 41 played games
    // this one is number 42. This must therefore run before recordGameMeters.
    const std::uint64_t number = m.get64(meter_offset::PlayedGames) + 1;
    le::put64(e + nct_entry::GameNumber, number);
    le::put64(e + nct_entry::GameNumber2, number);
    e[nct_entry::BetLevel] = std::uint8_t(level);
    e[nct_entry::BetPerUnit] = std::uint8_t(bet);
    le::put32(e + nct_entry::ShotgunAward, award[0]);
    le::put32(e + nct_entry::MachinegunAward, award[1]);
    le::put32(e + nct_entry::BaletteAward, award[2]);
    std::memcpy(e + nct_entry::MainStops, b.title.data() + nct_common::MainStops, 5);
}

void recordGameMeters(const NocturneBlocks& b, bool paidByAttendant, std::int64_t now)
{
    bookTitleGame(b.meter, b.common, b.sysMeter, b.common.getTotalBet(), b.common.getValue13(), paidByAttendant, now);
    std::uint8_t* e = b.lastGame.entry(0);
    // Written after the booking, so the tail describes block 0 as the booking left it.
    writeLastGameTail(e + nct_entry::Win, b.common, now);
    b.lastGame.pushLastGame();
    // The copy follows the push, so entry 1 ends as this game's record whatever the push left
    // there.
    std::memcpy(b.lastGame.entry(1), e, nct_entry::kSize);
}

void recordAttendantPay(const NocturneBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now)
{
    recordTitleAttendantPay(b.meter, b.lastGame, b.common, cause, amount, now);
}

} // namespace app::nocturne_ops
