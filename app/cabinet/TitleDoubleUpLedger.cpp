// The double-up ledger: the titles' layouts and the one rule of begin, try start, settlement and meters.
#include "cabinet/TitleDoubleUpLedger.h"

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SlotLogic.h"
#include "framework/slot/DoubleUpPays.h"

namespace app {

// Runs a double-up's money on raw record bytes: a layout table supplies the offsets and one ledger
// class applies the same rule to whichever title's blocks it is given. begin() turns the game's
// win into the stake; a try then goes through startRound(), storeStops() and settleRound(), whose
// result is the stake of the next try, and recordMeters() closes the game. The amounts live in the
// Common record, not in the object, so each step builds on what the one before it stored. The
// tables are filled by position and must follow the field order of DoubleUpLayout.
const DoubleUpLayout kZephyrDoubleUp = {
    zpr_common::DupPick,   zpr_common::DupStake,  zpr_common::DupHalf,     zpr_common::DupTries,
    zpr_common::DupFirstStake, zpr_common::DupBanked, zpr_common::DupStops, zpr_common::DupPrevStops, 4,
    zpr_meter::DupBet,     zpr_meter::DupWin,     zpr_meter::DupBetMedals, zpr_meter::DupWinMedals,
    zpr_meter::DupPlayed,  zpr_meter::DupTries,   zpr_meter::DupWins,      zpr_meter::DupLoses,
    zpr_meter::DupBonusHits, zpr_entry::DoubleUp};

const DoubleUpLayout kNocturneDoubleUp = {
    nct_common::DupPick,   nct_common::DupStake,  nct_common::DupHalf,     nct_common::DupTurns,
    nct_common::DupFirstStake, nct_common::DupKept, nct_common::DupStops,  nct_common::DupPrevStops, 4,
    nct_meter::DupBet,     nct_meter::DupWin,     nct_meter::DupBetMedals, nct_meter::DupWinMedals,
    nct_meter::DupGames,   nct_meter::DupTurns,   nct_meter::DupWins,      nct_meter::DupLoses,
    nct_meter::DupLineBonuses, nct_entry::DoubleUp};

const DoubleUpLayout kMosaicDePicoDoubleUp = {
    msc_common::DupPick,   msc_common::DupStake,  msc_common::DupHalf,     msc_common::DupRounds,
    msc_common::DupFirstStake, msc_common::DupKept, msc_common::DupStops,  msc_common::DupPrevStops, 4,
    msc_meter::DupBet,     msc_meter::DupWin,     msc_meter::DupBetMedals, msc_meter::DupWinMedals,
    msc_meter::DupGames,   msc_meter::DupRounds,  msc_meter::DupWins,      msc_meter::DupLoses,
    msc_meter::DupBonusHits, msc_entry::DoubleUp};

// Deca poker's "stops" are the double-up deal's four cards; it has no line bonus.
const DoubleUpLayout kDecaPokerDoubleUp = {
    dcp_common::DupChosen, dcp_common::DupStake,  dcp_common::DupHalf,     dcp_common::DupTries,
    dcp_common::DupEntryWin, dcp_common::DupKept, dcp_common::DupDeal,     dcp_common::DupPrevDeal, 4,
    dcp_meter::DupBet,     dcp_meter::DupWin,     dcp_meter::DupBetMedals, dcp_meter::DupWinMedals,
    dcp_meter::DupPlayed,  dcp_meter::DupTries,   dcp_meter::DupWins,      dcp_meter::DupLoses,
    kNoMeter,              dcp_entry::DoubleUp};

// The factor is looked up whatever the comparison says; tryResult() uses it only for a win.
DoubleUpTry slotDoubleUpTry(const SlotLogic& dup, std::uint32_t dealer, std::uint32_t player, std::uint32_t stake)
{
    return {SlotLogic::compareCards(dealer, player), dup.doubleUpFactor(dealer, player), doubleUpLineBonus(dup, stake)};
}

std::uint32_t DoubleUpLedger::stake() const { return le::get32(c_ + l_.stake); }
std::uint32_t DoubleUpLedger::banked() const { return le::get32(c_ + l_.banked); }
std::uint32_t DoubleUpLedger::tries() const { return le::get32(c_ + l_.tries); }

void DoubleUpLedger::begin()
{
    const std::uint32_t win = common_.getValue13();
    le::put32(c_ + l_.stake, win);
    // Tries change the stake but not this copy, which recordMeters() later books as the bet.
    le::put32(c_ + l_.firstStake, win);
    // With the count at 0, recordMeters() books nothing unless a try is started.
    le::put32(c_ + l_.tries, 0);
    le::put32(c_ + l_.banked, 0);
    c_[l_.pick] = 0;
    c_[l_.half] = 0;
}

void DoubleUpLedger::startRound(bool half)
{
    le::put32(c_ + l_.tries, tries() + 1);
    c_[l_.half] = half ? 1 : 0;
    if (half) {
        // The division rounds down and the bank takes the rest, so no credit is lost: a stake of 1
        // plays 0 and banks 1. The bank must be updated before the stake is overwritten, because
        // it is worked out from the full stake.
        const std::uint32_t played = stake() / 2;
        le::put32(c_ + l_.banked, banked() + (stake() - played));
        le::put32(c_ + l_.stake, played);
    }
    common_.setValue13(0);
}

void DoubleUpLedger::storeStops(const std::uint8_t* stops)
{
    // The current stops move out before the new ones overwrite them. begin() clears neither set,
    // so a first try still finds the stops left in the record.
    std::memcpy(c_ + l_.prevStops, c_ + l_.stops, l_.stopCount);
    std::memcpy(c_ + l_.stops, stops, l_.stopCount);
}

std::uint32_t DoubleUpLedger::tryResult(std::uint32_t stake, std::uint32_t comparison, std::uint32_t factor,
                                        std::uint32_t lineBonus)
{
    // A comparison other than 2 or 1 counts as a loss, but the bonus is still paid: stake 3,
    // factor 2 and bonus 5 leave 11 on a win, 8 on a push and 5 on a loss.
    const std::uint32_t pay = comparison == 2 ? factor * stake : comparison == 1 ? stake : 0;
    return pay + lineBonus;
}

void DoubleUpLedger::settleRound(std::uint32_t comparison, std::uint32_t factor, std::uint32_t lineBonus)
{
    meter_.add64(l_.triesMeter, 1);
    // Read before the result replaces it, since the try record holds both amounts.
    const std::uint32_t stake = this->stake();
    if (comparison == 2)
        meter_.add64(l_.wins, 1);
    else if (comparison != 1)
        meter_.add64(l_.loses, 1);
    // kNoMeter is a marker and not an offset, so it must never reach add64().
    if (lineBonus != 0 && l_.bonusHits != kNoMeter)
        meter_.add64(l_.bonusHits, 1);
    const std::uint32_t result = tryResult(stake, comparison, factor, lineBonus);
    le::put32(c_ + l_.stake, result);
    // The push comes first, so that the fields below go into the new try's record.
    lastGame_.pushDoubleUpTry();
    std::uint8_t* t = lastGame_.entry(0) + l_.entryTries;
    // startRound() has already counted this try, so numbering starts at 1.
    le::put16(t + double_up_try::TryNumber, std::uint16_t(tries()));
    le::put32(t + double_up_try::Stake, stake);
    le::put32(t + double_up_try::Result, result);
    le::put32(t + double_up_try::LineBonus, lineBonus);
    le::put32(t + double_up_try::Banked, banked());
    t[double_up_try::HalfFlag] = c_[l_.half];
    t[double_up_try::Pick] = c_[l_.pick];
    std::memcpy(t + double_up_try::Stops, c_ + l_.stops, 4);
}

void DoubleUpLedger::recordMeters()
{
    // Without a try the win field was never cleared, so it keeps the game's win.
    if (tries() == 0)
        return;
    const std::uint64_t rate = common_.getRate();
    const std::uint32_t first = le::get32(c_ + l_.firstStake);
    // A win of 7 that is halved and then won at factor 2 without a bonus ends as 6 + 4 = 10,
    // against a bet of 7.
    const std::uint32_t final = stake() + banked();
    meter_.add64(l_.bet, first);
    // The rate is 64 bits wide, which keeps the product from being cut to 32 bits.
    meter_.add64(l_.betMedals, first * rate);
    meter_.add64(l_.win, final);
    meter_.add64(l_.winMedals, final * rate);
    meter_.add64(l_.played, 1);
    common_.setValue13(final);
}

} // namespace app
