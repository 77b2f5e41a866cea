// MosaicDePico's game operations: what a game writes to block 0 and blocks 14 to 16, and when.
#include "mosaicdepico/MscOperations.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TitleDoubleUpLedger.h"
#include "framework/slot/DoubleUpPays.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"

namespace app::msc_ops {

namespace {

// Carries one game from its bet to its booking through the backup blocks. startGame takes the bet
// and stores the generator state, recordMainWinMeters and playFreeSpin add the win meters, the
// double-up functions work through a ledger, and recordFeatureMeters followed by recordGameMeters
// completes entry 0 of the last-game block and copies it to entry 1. No variable of this file
// lasts between calls: progress lives in the blocks and the core. That is why the restore
// functions can rebuild a game from the stored state, free-spin count and double-up stops.
constexpr std::int32_t kDupReels[4] = {4, 6, 7, 8};

// Built anew for each call, so a round's progress has to be in the blocks and not in the ledger
// object.
DoubleUpLedger ledger(const MosaicBlocks& b)
{
    return DoubleUpLedger(kMosaicDePicoDoubleUp, b.common, b.title.data(), b.meter, b.lastGame);
}

// Asked with 1, so the callers still multiply by the bet and the credit rate; passing the bet here
// too would count it twice.
std::uint32_t lineTotal(const GameLogicMSC& core) { return core.mainEngine().totalLineWin(1); }
std::uint32_t anyTotal(const GameLogicMSC& core) { return core.mainEngine().totalScatterWin(1); }

} // namespace

void setupDemoPresets(DemoSikomiManager& menu)
{
    // Cleared first so that a second setup does not append the entries again. Their order matters:
    // takeDemoPreset recognises the feature by position 1.
    menu.clearEntries();
    menu.addEntry("");
    menu.addEntry("1:MARACAS FEATURE");
}

std::uint32_t takeDemoPreset(DemoSikomiManager* menu, bool freePlay)
{
    // Leaves before the reset, so a selection made outside free play is neither used nor dropped.
    if (menu == nullptr || !freePlay)
        return 0;
    const std::uint32_t entry = menu->selection();
    menu->resetSelection();
    return entry == 1 ? 1 : 0;
}

void startGame(GameLogicMSC& core, const MosaicBlocks& b, std::uint32_t preset)
{
    const std::uint32_t bet = b.common.getTotalBet();
    b.common.subtractCredits(bet);
    le::put32(b.common.data() + common_offset::HandPayBooked, 0);
    b.common.setValue17(0);
    // Value 13 is the game's win, read later by the meters and by chooseAfterWinMode; left alone,
    // a losing game would keep the win before it.
    b.common.setValue13(0);
    std::uint8_t* c = b.title.data();
    le::put32(c + msc_common::MainWin, 0);
    c[msc_common::FreeSpins] = 0;
    // Clears from DupPick up to, but not including, DupStops, so it depends on the order of those
    // offsets. The previous round's stops stay as they were.
    std::memset(c + msc_common::DupPick, 0, msc_common::DupStops - msc_common::DupPick);
    core.setBet(b.common.getBet());
    // Has to come before the spin, which moves the generator on: a state stored afterwards would
    // recompute a different game.
    b.title.storeGeneratorState(core.random().getState());
    if (preset == 1) {
        std::uint32_t state[18];
        core.applyPresetOutcome(3, state);
        // Replaces the state stored above with the one the preset found, so that a restore replays
        // the preset's game.
        b.title.storeGeneratorState(state);
    } else {
        core.mainSpin();
    }
    // Entry 0 is the game in progress. Its bet stays 0 until recordFeatureMeters writes it, and
    // the LAST GAME page recomputes nothing for a bet of 0.
    std::memset(b.lastGame.entry(0), 0, msc_entry::kSize);
}

bool ChoiceWinCycle::start(std::uint32_t listed, bool lineWin)
{
    // Starts with the time already run out, so the first step shows something at once and later
    // shows follow every 90 steps.
    timer_ = kShowFrames;
    index_ = listed != 0 ? 0 : -1;
    phase_ = -1;
    if (lineWin && listed != 0)
        phase_ = 0;
    return lineWin && listed == 0;
}

// With two groups and a line win the shows run group 0, group 1, lines, group 0 and so on; without
// a line win phase_ stays -1 and the groups simply repeat. With no group listed at the start,
// index_ is -1 and no step shows anything.
ChoiceWinCycle::Show ChoiceWinCycle::step(std::uint32_t listed, std::uint32_t& entry)
{
    if (timer_ < kShowFrames)
        ++timer_;
    if (timer_ < kShowFrames || index_ < 0)
        return Show::None;
    timer_ = 0;
    Show show = Show::None;
    if (phase_ == 1) {
        show = Show::Lines;
    } else if (std::uint32_t(index_) < listed) {
        show = Show::Group;
        entry = std::uint32_t(index_);
    }
    ++index_;
    // While the lines are due, index_ stays past the last group; it returns to 0 after they have
    // been shown. Testing with >= also brings the cycle round if the list has become shorter.
    if (std::uint32_t(index_) >= listed) {
        if (phase_ == 0) {
            phase_ = 1; // the lines next, then the groups again
        } else {
            index_ = 0;
            if (phase_ == 1)
                phase_ = 0;
        }
    }
    return show;
}

float musicFadeFactor(float target, std::uint32_t frame, std::uint32_t length)
{
    const float x = length == 0 ? 1.0f : float(std::min(frame, length)) / float(length);
    return target < 0.0f ? 1.0f + target * x : 1.0f - (1.0f - x) * target;
}

std::uint32_t storedFreeSpins(const BackupMSC_Common& title) { return title.data()[msc_common::FreeSpins]; }

void storedState(const BackupMSC_Common& title, std::uint32_t out[18]) { title.loadGeneratorState(out); }

void restoreLastGame(GameLogicMSC& core, const MosaicBlocks& b)
{
    std::uint32_t state[18];
    storedState(b.title, state);
    core.setBet(b.common.getBet());
    resumeStoredGame(core, std::int32_t(storedFreeSpins(b.title)), state, nullptr);
    replayDoubleUp(core, b.title.data() + msc_common::DupStops, nullptr);
}

void restoreMainSpinOnly(GameLogicMSC& core, const MosaicBlocks& b)
{
    std::uint32_t state[18];
    storedState(b.title, state);
    core.setBet(b.common.getBet());
    // Passes 0 free spins whatever count is stored, so the core stops at the main spin.
    resumeStoredGame(core, 0, state, nullptr);
    replayDoubleUp(core, b.title.data() + msc_common::DupStops, nullptr);
}

// Must run while value 13 still holds the main spin's win alone, because recordFeatureMeters
// subtracts the amount kept here to find the feature's share. The meters count medals: 5 units at
// bet 3 and rate 20 add 300.
void recordMainWinMeters(GameLogicMSC& core, const MosaicBlocks& b)
{
    const std::uint64_t rate = b.common.getRate(), bet = b.common.getBet();
    le::put32(b.title.data() + msc_common::MainWin, b.common.getValue13());
    b.meter.add64(msc_meter::MainLineWinMedals, rate * lineTotal(core) * bet);
    b.meter.add64(msc_meter::MainAnyWinMedals, rate * anyTotal(core) * bet);
}

void playFreeSpin(GameLogicMSC& core, const MosaicBlocks& b)
{
    std::uint8_t linked[GameLogicMSC::kCells];
    core.getLinkedFlags(linked);
    // Counted before the spin, so the meters below are filed under the linked cells the spin
    // started with.
    const std::uint32_t k = std::uint32_t(std::count(linked, linked + GameLogicMSC::kCells, 1));
    core.setBet(b.common.getBet());
    core.freeSpin();
    std::uint8_t shown[GameLogicMSC::kCells];
    const std::uint32_t left = core.freeSpinsLeft();
    // The spin just played uses up one and each new maracas adds one: 3 left with one new maracas
    // stays 3. The test keeps 0 from wrapping to a huge unsigned count.
    core.setFreeSpinsLeft((left > 0 ? left - 1 : 0) + std::uint32_t(core.markMaracas(shown)));
    std::uint8_t* c = b.title.data();
    c[msc_common::FreeSpins] = std::uint8_t(c[msc_common::FreeSpins] + 1);
    if (k >= 3 && k <= 9) {
        const std::uint64_t rate = b.common.getRate(), bet = b.common.getBet();
        // One 8-byte counter for each size from 3 to 9, so 5 linked cells use offset 16; other
        // sizes would fall outside the group and are not metered.
        b.meter.add64(msc_meter::LinkedSpins + 8 * (k - 3), 1);
        b.meter.add64(msc_meter::LinkedLineWin + 8 * (k - 3), rate * lineTotal(core) * bet);
        b.meter.add64(msc_meter::LinkedAnyWin + 8 * (k - 3), rate * anyTotal(core) * bet);
    }
}

// More than a query: when double-up is offered it also begins the ledger, so call it once per win.
// A win equal to the try limit may still be doubled.
AfterWin chooseAfterWinMode(const MosaicBlocks& b, bool exceedsCreditLimit)
{
    const std::uint32_t win = b.common.getValue13();
    if (exceedsCreditLimit || !b.setting.isDoubleUpOn() || win == 0 || win > b.setting.getDoubleUpTryLimit())
        return AfterWin::GameResult;
    beginDoubleUp(b);
    return AfterWin::DupSelect;
}

void beginDoubleUp(const MosaicBlocks& b) { ledger(b).begin(); }

void replayDoubleUp(GameLogicMSC& core, const std::uint8_t stops[4], std::uint32_t* out)
{
    // restoreDoubleUpStops puts a stop outside its strip at 0 before it indexes the strip.
    core.restoreDoubleUpStops(stops);
    if (out == nullptr)
        return;
    const SlotLogic& dup = core.doubleUpEngine();
    for (std::int32_t c = 0; c < GameLogicMSC::kCells; ++c)
        out[c] = dup.cellSymbol(c);
    // Picks 1 to 3 fill out[9] to out[11], so `out` needs room for 12 words. A comparison is 2 for
    // a player win, 1 for a push and 0 for a loss.
    for (std::uint8_t pick = 1; pick <= 3; ++pick)
        out[8 + pick] = SlotLogic::compareCards(core.dealerCard(), core.playerCard(pick));
}

void startDoubleUpRound(GameLogicMSC& core, const MosaicBlocks& b, bool half, const std::uint8_t* forcedStops)
{
    DoubleUpLedger l = ledger(b);
    l.startRound(half);
    if (forcedStops)
        replayDoubleUp(core, forcedStops, nullptr);
    else
        core.doubleUpSpin();
    // Read back from the engine whether drawn or forced, so the stored stops are those the grid
    // really shows.
    std::uint8_t stops[4];
    for (std::int32_t i = 0; i < 4; ++i)
        stops[i] = std::uint8_t(core.doubleUpEngine().getStop(kDupReels[i]));
    l.storeStops(stops);
}

std::uint32_t doubleUpLineBonus(const GameLogicMSC& core, std::uint32_t stake)
{
    return app::doubleUpLineBonus(core.doubleUpEngine(), stake);
}

namespace {
// The stored try, read from the restored double-up slot and the stored pick and stake.
DoubleUpTry doubleUpTry(const GameLogicMSC& core, const MosaicBlocks& b)
{
    const std::uint8_t pick = b.title.data()[msc_common::DupPick];
    // No multiplier rows: a won round pays twice the stake.
    return {SlotLogic::compareCards(core.dealerCard(), core.playerCard(pick)), 2,
            doubleUpLineBonus(core, ledger(b).stake())};
}
} // namespace

// Builds its try just as settleDoubleUpRound does, so the outcome shown and the one settled rest
// on the same cards, pick and stake.
void doubleUpOutcome(const GameLogicMSC& core, const MosaicBlocks& b, std::uint32_t& comparison,
                     std::uint32_t& lineBonus, std::uint32_t& amount)
{
    ledger(b).outcome(doubleUpTry(core, b), comparison, lineBonus, amount);
}

void settleDoubleUpRound(GameLogicMSC& core, const MosaicBlocks& b) { ledger(b).settleRound(doubleUpTry(core, b)); }

void recordDoubleUpMeters(const MosaicBlocks& b) { ledger(b).recordMeters(); }

void recordFeatureMeters(const MosaicBlocks& b)
{
    const std::uint8_t* c = b.title.data();
    const std::uint64_t rate = b.common.getRate();
    const std::uint32_t total = b.common.getTotalBet();
    const std::uint32_t rounds = le::get32(c + msc_common::DupRounds);
    // Once rounds have been played, the first stake stands for what the game won before doubling.
    // With a main win of 40 and a first stake of 100 the feature won 60.
    const std::uint32_t gameWin = rounds != 0 ? le::get32(c + msc_common::DupFirstStake) : b.common.getValue13();
    const std::uint32_t mainWin = le::get32(c + msc_common::MainWin);
    // A smaller game win gives 0 here, where the unsigned subtraction would wrap.
    const std::uint32_t featureWin = gameWin != 0 && gameWin >= mainWin ? gameWin - mainWin : 0;
    b.meter.add64(msc_meter::TotalBet, total);
    b.meter.add64(msc_meter::MainWin, mainWin);
    b.meter.add64(msc_meter::TotalBetMedals, rate * total);
    b.meter.add64(msc_meter::MainWinMedals, rate * mainWin);
    b.meter.add64(msc_meter::Games, 1);
    if (featureWin != 0) {
        b.meter.add64(msc_meter::FeatureGames, 1);
        b.meter.add64(msc_meter::FeatureWin, featureWin);
        b.meter.add64(msc_meter::FeatureWinMedals, rate * featureWin);
    }
    std::uint8_t* e = b.lastGame.entry(0);
    // The 72 bytes are the 18 generator words from which the LAST GAME page replays the game.
    std::memcpy(e + msc_entry::GeneratorIndex, c + msc_common::GeneratorIndex, 72);
    // Read as not yet counting this game, hence the + 1.
    const std::uint64_t number = b.meter.get64(meter_offset::PlayedGames) + 1;
    le::put64(e + msc_entry::GameNumber, number);
    le::put64(e + msc_entry::GameNumber2, number);
    le::put16(e + msc_entry::Bet, std::uint16_t(b.common.getBet()));
}

// Call after recordFeatureMeters: this adds the tail and then copies the whole of entry 0, so
// fields written later would be absent from the history.
void recordGameMeters(const MosaicBlocks& b, bool paidByAttendant, std::int64_t now)
{
    bookTitleGame(b.meter, b.common, b.sysMeter, b.common.getTotalBet(), b.common.getValue13(), paidByAttendant, now);
    std::uint8_t* e = b.lastGame.entry(0);
    writeLastGameTail(e + msc_entry::Win, b.common, now);
    b.lastGame.pushLastGame();
    // Entry 1 becomes the finished game, while entry 0 keeps its contents until the next startGame
    // clears it.
    std::memcpy(b.lastGame.entry(1), e, msc_entry::kSize);
}

void recordAttendantPay(const MosaicBlocks& b, std::uint8_t cause, std::uint32_t amount, std::int64_t now)
{
    recordTitleAttendantPay(b.meter, b.lastGame, b.common, cause, amount, now);
}

} // namespace app::msc_ops
