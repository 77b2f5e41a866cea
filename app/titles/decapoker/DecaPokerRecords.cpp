// Deca poker's saved game, meters, last-game records and double-up stake bookkeeping.
#include "decapoker/DecaPokerRecords.h"

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "cabinet/TitleDoubleUpLedger.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"

namespace app {

namespace {
// Moves each schedule's game between its live hand set and the common record, so that a game cut
// off by a restart can be put back, and books finished games and double-up tries into the meters
// and last-game records. Five cards travel as six-bit codes in one little-endian 32-bit word, and
// a state byte per schedule tells the resume how much to replay. At a game's end
// recordScheduleMeters has to run before recordGameMeters, because it fills the record 0 that the
// second completes and copies on. The double-up functions build a new ledger on each call, so
// their bookkeeping carries over through the blocks alone.
constexpr const char* kDupSelect = "ModeDCP_DupSelect";
constexpr const char* kGameResult = "ModeDCP_GameResult";

// The schedule's saved game starts here: the first deal at byte 0, the hold bits at byte 4, three
// zero bytes, then the ten hands from byte 8, which makes 48 bytes.
uint8_t* fieldsOf(BackupDCP_Common& title, uint32_t s) { return title.data() + dcp_common::first(s); }
} // namespace

// Codes {1, 2, 0, 0, 0} give 1 | 2 << 6 = 129. Higher bits of a code are cut off, and bits 30 and
// 31 of the word stay zero.
uint32_t packCards(const uint8_t codes[5])
{
    uint32_t packed = 0;
    for (uint32_t i = 0; i < 5; ++i)
        packed |= uint32_t(codes[i] & 0x3F) << (6 * i);
    return packed;
}

// Turns 129 back into {1, 2, 0, 0, 0}. Bits 30 and 31 are ignored, and the results lie in 0 to 63.
void unpackCards(uint32_t packed, uint8_t codes[5])
{
    for (uint32_t i = 0; i < 5; ++i)
        codes[i] = uint8_t((packed >> (6 * i)) & 0x3F);
}

void storeQueues(const DecaHandSet& set, BackupDCP_Common& title)
{
    uint8_t* q = title.data() + dcp_common::queues(set.schedule());
    for (uint32_t queue = 0; queue < DecaHandSet::kQueues; ++queue)
        for (uint32_t d = 0; d < DecaHandSet::kDepth; ++d) {
            uint8_t codes[5];
            set.getQueueDeal(queue, d, codes);
            // Deal d of a queue is word 5 * queue + d: deal 3 of queue 2 lies at byte 4 * 13 = 52.
            // restoreQueues uses the same index, so the two change together.
            le::put32(q + 4 * (5 * queue + d), packCards(codes));
        }
}

// Bit i stands for position i: positions 0 and 3 held give 1 | 8 = 9. Only this byte is written,
// so a hold press leaves the saved cards alone.
void storeHolds(const DecaHandSet& set, BackupDCP_Common& title)
{
    uint8_t holds = 0;
    for (uint32_t i = 0; i < 5; ++i)
        holds |= set.isHeld(i) ? uint8_t(1u << i) : 0;
    fieldsOf(title, set.schedule())[4] = holds;
}

// With kDrawnStored the first-deal word stays as an earlier kDealtStored call wrote it, so a game
// has to be stored as dealt before it is stored as drawn.
void storeHands(DecaHandSet& set, BackupDCP_Common& title, uint8_t state)
{
    uint8_t* f = fieldsOf(title, set.schedule());
    uint8_t codes[5];
    // Hand 1 is the first deal until the draw replaces it: the drawn game keeps the deal it was
    // dealt, which its last-game record and LAST GAME page show.
    if (state == kDealtStored) {
        set.getHandCards(0, codes);
        le::put32(f, packCards(codes));
    }
    storeHolds(set, title);
    // Cleared because recordScheduleMeters copies the whole area, these bytes included, into a
    // last-game record.
    std::memset(f + 5, 0, 3);
    for (uint32_t h = 0; h < DecaHandSet::kHands; ++h) {
        set.getHandCards(h, codes);
        le::put32(f + 8 + 4 * h, packCards(codes));
    }
    storeQueues(set, title);
    // Written after the cards, holds and queues it describes, since resumeTitleState decides by
    // this byte what to replay.
    title.data()[dcp_common::state(set.schedule())] = state;
}

void restoreQueues(DecaHandSet& set, const uint8_t* packedQueues)
{
    for (uint32_t queue = 0; queue < DecaHandSet::kQueues; ++queue)
        for (uint32_t d = 0; d < DecaHandSet::kDepth; ++d) {
            uint8_t codes[5];
            unpackCards(le::get32(packedQueues + 4 * (5 * queue + d)), codes);
            set.setQueueDeal(queue, d, codes);
        }
}

// Replays the saved game through the set's own deal and draw steps: the saved deal is forced as
// hand 1, the holds are set, and a drawn game then gets its ten saved hands as forced finals.
void restoreHands(DecaHandSet& set, const uint8_t* fields, bool drawn)
{
    set.resetHands();
    uint8_t codes[5];
    unpackCards(le::get32(fields), codes);
    set.setForcedDeal(codes);
    // Raised for the replay only; both ways out lower it again.
    set.setForcedDealFlag(true);
    set.dealFirstHand();
    // The holds are stored as they are pressed: a game cut off before its draw keeps them.
    for (uint32_t i = 0; i < 5; ++i) {
        if (fields[4] & (1u << i))
            set.setHold(i);
        else
            set.clearHold(i);
    }
    if (!drawn) {
        set.setForcedDealFlag(false);
        return;
    }
    // As in initTitleState, the copy of hand 1 comes before the cards of the draw.
    set.copyFirstHand();
    for (uint32_t h = 0; h < DecaHandSet::kHands; ++h) {
        unpackCards(le::get32(fields + 8 + 4 * h), codes);
        set.setForcedFinal(h, codes);
    }
    set.applyForcedFinals();
    set.setForcedDealFlag(false);
}

// Passes on dealFixed's answer, on which startDoubleUpTry falls back to a fresh deal. The hand is
// reset first, so a saved pick is set after this call.
bool restoreDoubleUpDeal(DoubleUpHand& hand, uint32_t packed)
{
    hand.reset();
    uint8_t codes[5];
    unpackCards(packed, codes);
    return hand.dealFixed(codes);
}

// Plays one game without holds on each schedule. The first store is needed for the first-deal
// word; the second leaves the state as drawn, so no game is open.
void initTitleState(GameLogicDCP& core, BackupDCP_Common& title)
{
    for (uint32_t s = 0; s < kScheduleCount; ++s) {
        DecaHandSet& set = core.handSet(s);
        set.resetHands();
        set.dealFirstHand();
        set.advanceQueues();
        for (uint32_t i = 0; i < 5; ++i)
            set.clearHold(i);
        storeHands(set, title, kDealtStored);
        set.copyFirstHand();
        set.drawHands();
        storeHands(set, title, kDrawnStored);
    }
}

void resumeTitleState(GameLogicDCP& core, BackupDCP_Common& title)
{
    const uint8_t* d = title.data();
    // Fresh only when both schedules are empty. If just one has a state, the loop below restores
    // it and skips the other.
    if (d[dcp_common::DwState] == kNothingStored && d[dcp_common::BpState] == kNothingStored) {
        initTitleState(core, title);
        core.setSchedule(0);
        return;
    }
    for (uint32_t s = 0; s < kScheduleCount; ++s) {
        const uint8_t state = d[dcp_common::state(s)];
        if (state == kNothingStored)
            continue;
        restoreQueues(core.handSet(s), d + dcp_common::queues(s));
        restoreHands(core.handSet(s), d + dcp_common::first(s), state == kDrawnStored);
    }
    restoreDoubleUpDeal(core.doubleUp(), le::get32(d + dcp_common::DupDeal));
    // The pick of the try in play, or of the try the offer shows again (none before the first pick).
    core.doubleUp().setChosen(d[dcp_common::DupChosen]);
    // The record keeps one schedule number, so the current and the last schedule are equal after a
    // resume.
    core.setSchedule(d[dcp_common::Schedule]);
    core.setLastSchedule(d[dcp_common::Schedule]);
}

void recordScheduleMeters(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t bet, uint32_t win)
{
    const uint32_t s = core.schedule();
    // Held in 64 bits so that the products with bet and win do not wrap at 32. Rate 10, bet 50 and
    // win 20 add 50, 20, 500, 200 and 1 to the five counters.
    const uint64_t rate = blocks.common.getRate();
    const uint32_t m = dcp_meter::schedule(s);
    blocks.meter.add64(m + 0, bet);
    blocks.meter.add64(m + 8, win);
    blocks.meter.add64(m + 16, rate * bet);
    blocks.meter.add64(m + 24, rate * win);
    blocks.meter.add64(m + 32, 1);
    uint8_t* e = blocks.lastGame.entry(0);
    // The cards come from the saved record and not from the live set, so the drawn game has to be
    // stored before it is booked.
    std::memcpy(e + dcp_entry::Cards, fieldsOf(blocks.title, s), dcp_common::kHandsBytes);
    // Read before the family booking in recordGameMeters, hence the + 1: after 41 played games
    // this one is number 42.
    const uint64_t number = blocks.meter.get64(meter_offset::PlayedGames) + 1;
    le::put64(e + dcp_entry::GameNumber, number);
    le::put64(e + dcp_entry::GameNumber2, number);
    e[dcp_entry::Hands] = uint8_t(blocks.common.getLines());
    e[dcp_entry::BetPerHand] = uint8_t(blocks.common.getBet());
    e[dcp_entry::Zero] = 0;
    e[dcp_entry::Schedule] = uint8_t(s);
}

void recordGameMeters(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t bet, uint32_t win,
                      bool attendantPay, int64_t now)
{
    core.setLastSchedule(core.schedule());
    bookTitleGame(blocks.meter, blocks.common, blocks.sysMeter, bet, win, attendantPay, now);
    uint8_t* e = blocks.lastGame.entry(0);
    writeLastGameTail(e + dcp_entry::Win, blocks.common, now);
    blocks.lastGame.pushLastGame();
    // Copied after the push, so record 1 ends as the finished game whatever the push moved.
    std::memcpy(blocks.lastGame.entry(1), e, dcp_entry::kSize);
}

void recordAttendantPay(const DecaPokerBlocks& blocks, uint8_t cause, uint32_t amount, int64_t now)
{
    recordTitleAttendantPay(blocks.meter, blocks.lastGame, blocks.common, cause, amount, now);
}

void clearDecaPokerMeters(const DecaPokerBlocks& blocks) { clearTitleMeters(blocks.meter, blocks.lastGame); }

void resetCommonForDecaPoker(BackupCommon& common) { resetCommonForTitle(common, TitleDCP); }

// A win equal to the try limit still gets the offer: with a limit of 500, a win of 500 goes on and
// 501 does not. The offered path also begins the double-up, so this is more than a query.
const char* chooseAfterWinMode(const DecaPokerBlocks& blocks, bool exceedsCreditLimit)
{
    const uint32_t win = blocks.common.getValue13();
    if (exceedsCreditLimit || !blocks.setting.isDoubleUpOn() || win > blocks.setting.getDoubleUpTryLimit() ||
        win == 0)
        return kGameResult;
    beginDoubleUp(blocks);
    return kDupSelect;
}

namespace {
DoubleUpLedger doubleUpLedger(const DecaPokerBlocks& blocks)
{
    return DoubleUpLedger(kDecaPokerDoubleUp, blocks.common, blocks.title.data(), blocks.meter, blocks.lastGame);
}
} // namespace

void beginDoubleUp(const DecaPokerBlocks& blocks) { doubleUpLedger(blocks).begin(); }

bool chooseDoubleUpCard(GameLogicDCP& core, const DecaPokerBlocks& blocks, uint32_t position)
{
    // The record changes only once the hand has accepted the position; a refused one leaves the
    // saved pick as it was.
    if (!core.doubleUp().setChosen(position))
        return false;
    blocks.title.data()[dcp_common::DupChosen] = uint8_t(position);
    return true;
}

void startDoubleUpTry(GameLogicDCP& core, const DecaPokerBlocks& blocks, bool half, const uint8_t* forcedDeal)
{
    DoubleUpLedger ledger = doubleUpLedger(blocks);
    ledger.startRound(half);
    // A forced deal that the hand refuses falls through to a fresh one, so the try has cards
    // either way.
    if (forcedDeal == nullptr || !restoreDoubleUpDeal(core.doubleUp(), packCards(forcedDeal)))
        core.doubleUp().dealFresh();
    uint8_t codes[5];
    core.doubleUp().getCards(codes);
    // The deal is kept packed, as the ledger keeps stops: four bytes, low first.
    uint8_t deal[4];
    le::put32(deal, packCards(codes));
    ledger.storeStops(deal);
}

// A won try doubles the stake; there is no line bonus.
void settleDoubleUpTry(GameLogicDCP& core, const DecaPokerBlocks& blocks)
{
    const uint32_t result = core.doubleUp().judge();
    // The ledger gets 2 for a win, 0 for a loss and 1 for any other result, which is a push.
    const uint32_t comparison = result == DoubleUpHand::kWin ? 2 : result == DoubleUpHand::kLose ? 0 : 1;
    doubleUpLedger(blocks).settleRound(comparison, 2, 0);
}

void recordDoubleUpMeters(const DecaPokerBlocks& blocks) { doubleUpLedger(blocks).recordMeters(); }

} // namespace app
