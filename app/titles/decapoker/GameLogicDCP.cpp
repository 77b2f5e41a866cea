// Deca poker's game core and its two pay tables.
#include "decapoker/GameLogicDCP.h"

#include <cstring>
#include <initializer_list>

#include "decapoker/DecaHandSet.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/PokerBP.h"
#include "decapoker/PokerDW.h"
#include "framework/GameLogicContext.h"
#include "framework/Random.h"

namespace app {

namespace {
// Builds the game from one random generator shared by two ten-hand sets and the double-up hand,
// and turns judged classes into wins. The payout level fixed at construction selects the row of
// either pay table, and the current schedule selects the hand set and its table. judgeWin adds up
// the hands' pays through getPay. Separately, a history of bets and wins, newest first, gives the
// recent payout that payoutBand compares with the level's percent.
constexpr float kPercents[GameLogicDCP::kLevels] = {88, 90, 92, 94, 96, 98, 99, 100, 102, 105, 110, 115};

// Pay per credit by payout level (rows) and class (columns); the royal classes pay more at the
// maximum bet, kept apart below.
constexpr uint32_t kDeucesPay[GameLogicDCP::kLevels][kDwClassCount] = {
    {0, 1, 2, 2, 3, 3, 7, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 2, 3, 3, 10, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 2, 3, 3, 14, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 3, 3, 13, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 2, 3, 4, 10, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 3, 4, 10, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 3, 4, 12, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 4, 4, 10, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 4, 4, 13, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 4, 5, 7, 15, 20, 40, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 4, 5, 10, 20, 40, 80, 25, 200, 400, 250, 1250},
    {0, 1, 2, 3, 5, 5, 14, 20, 40, 80, 25, 200, 400, 250, 1250}};
// A higher level does not raise every column: from row 3 to row 4 class 2 rises from 1 to 2 while
// class 6 falls from 10 to 6. Change a row as a whole, together with its entry in kPercents.
constexpr uint32_t kFourKindPay[GameLogicDCP::kLevels][kBpClassCount] = {
    {0, 1, 1, 3, 4, 6, 9, 25, 40, 80, 50, 250, 1250},   {0, 1, 1, 3, 4, 7, 9, 25, 40, 80, 50, 250, 1250},
    {0, 1, 1, 3, 5, 7, 10, 25, 40, 80, 50, 250, 1250},  {0, 1, 1, 3, 5, 8, 10, 25, 40, 80, 50, 250, 1250},
    {0, 1, 2, 3, 4, 5, 6, 25, 40, 80, 50, 250, 1250},   {0, 1, 2, 3, 4, 5, 7, 25, 40, 80, 50, 250, 1250},
    {0, 1, 2, 3, 4, 5, 8, 25, 40, 80, 50, 250, 1250},   {0, 1, 2, 3, 4, 6, 8, 25, 40, 80, 50, 250, 1250},
    {0, 1, 2, 3, 5, 6, 9, 25, 40, 80, 50, 250, 1250},   {0, 1, 2, 3, 5, 7, 10, 25, 40, 80, 50, 250, 1250},
    {0, 1, 2, 3, 7, 9, 10, 25, 40, 80, 50, 250, 1250},  {0, 1, 2, 4, 6, 8, 10, 25, 40, 80, 50, 250, 1250}};
constexpr uint32_t kRoyalAtMax = 800, kSequentialRoyalAtMax = 4000;
} // namespace

GameLogicDCP::GameLogicDCP(const GameLogicContext& context)
{
    build(timeSeed(context), context.payoutChoice(kGameDecaPoker), 100, 1);
}

GameLogicDCP::GameLogicDCP(uint32_t seed, uint32_t payoutChoice, uint32_t rate, uint32_t betPerHand)
{
    build(seed, payoutChoice, rate, betPerHand);
}

void GameLogicDCP::build(uint32_t seed, uint32_t payoutChoice, uint32_t rate, uint32_t betPerHand)
{
    // The generator must exist first, since the hand sets and the double-up hand are given a
    // reference to it.
    random_ = new Random(seed);
    deucesWild_ = new DecaHandSet(kDeucesWild, *random_);
    fourKind_ = new DecaHandSet(kFourKindSpecial, *random_);
    doubleUp_ = new DoubleUpHand(*random_);
    // Bets of 1 to 5 per hand become levels 0 to 4; any other bet falls back to level 0.
    const uint32_t level = betPerHand >= 1 && betPerHand <= 5 ? betPerHand - 1 : 0;
    for (DecaHandSet* set : {deucesWild_, fourKind_}) {
        set->setRateClass(rate);
        set->setBetLevel(level);
    }
    doubleUp_->reset();
    // A choice of kLevels or more falls back to level 0, so the table lookups stay in range.
    payoutLevel_ = payoutChoice >= 1 && payoutChoice < kLevels ? payoutChoice : 0;
    payoutChoice_ = payoutLevel_;
    // The history starts full, each entry a bet of 100 that won the level's percent (88 at level
    // 0), so a new game reads as paying its nominal rate.
    for (uint32_t i = 0; i < kHistory; ++i) {
        bets_[i] = 100.0f;
        wins_[i] = kPercents[payoutLevel_];
    }
}

GameLogicDCP::~GameLogicDCP()
{
    delete deucesWild_;
    delete fourKind_;
    delete doubleUp_;
    // Deleted last because the objects above were built on a reference to it.
    delete random_;
}

void GameLogicDCP::setSchedule(uint32_t s)
{
    // An unknown schedule is ignored and the previous one stays.
    if (s < kScheduleCount)
        schedule_ = s;
}

void GameLogicDCP::setLastSchedule(uint32_t s)
{
    if (s < kScheduleCount)
        lastSchedule_ = s;
}

float GameLogicDCP::payoutPercent(uint32_t choice) { return kPercents[choice < kLevels ? choice : 0]; }

// At the maximum bet the two royal classes bypass the level's row, so they pay the same at every
// level. A schedule or class out of range pays 0.
uint32_t GameLogicDCP::getPay(uint32_t schedule, uint32_t cls, bool atMaxBet) const
{
    if (schedule == kDeucesWild && cls < kDwClassCount) {
        if (atMaxBet && cls == kDwNRF)
            return kRoyalAtMax;
        if (atMaxBet && cls == kDwSRF)
            return kSequentialRoyalAtMax;
        return kDeucesPay[payoutLevel_][cls];
    }
    if (schedule == kFourKindSpecial && cls < kBpClassCount) {
        if (atMaxBet && cls == kBpRF)
            return kRoyalAtMax;
        if (atMaxBet && cls == kBpSRF)
            return kSequentialRoyalAtMax;
        return kFourKindPay[payoutLevel_][cls];
    }
    return 0;
}

uint32_t GameLogicDCP::judgeWin(uint32_t betPerHand, uint32_t maxBetPerHand)
{
    uint32_t win = 0;
    // Pays are per credit, so each hand's is multiplied by its bet: a class paying 3 at a bet of 5
    // adds 15.
    for (uint32_t h = 0; h < DecaHandSet::kHands; ++h)
        win += getPay(schedule_, currentSet().handClass(h), betPerHand == maxBetPerHand) * betPerHand;
    return win;
}

void GameLogicDCP::pushPayoutHistory(uint32_t bet, uint32_t win)
{
    // The ranges overlap, hence memmove; the oldest game drops off the end and index 0 is freed
    // for the new one.
    std::memmove(bets_ + 1, bets_, (kHistory - 1) * sizeof(float));
    std::memmove(wins_ + 1, wins_, (kHistory - 1) * sizeof(float));
    bets_[0] = float(bet);
    wins_[0] = float(win);
}

float GameLogicDCP::getRecentPayoutRatio() const
{
    float sum = 0.0f;
    // Each game counts by its own percent, whatever its bet: a bet of 50 that won 100 adds 200, as
    // does a bet of 5 that won 10.
    for (uint32_t i = 0; i < kHistory; ++i)
        sum += bets_[i] != 0.0f ? (100.0f / bets_[i]) * wins_[i] : 0.0f; // a zero bet adds nothing
    return sum / 10000.0f;
}

uint32_t GameLogicDCP::payoutBand() const
{
    const float h = getRecentPayoutRatio() * 100.0f;
    const float p = kPercents[payoutChoice_];
    // With a nominal 88, a recent payout below 73 gives 0 and one above 103 gives 3; exactly 73 or
    // 103 still gives 2.
    if (p - 15.0f > h)
        return 0;
    if (h > p + 15.0f)
        return 3;
    return 2;
}

void GameLogicDCP::setHandAnchor(uint32_t i, float x, float y)
{
    if (i >= 10)
        return;
    // The fraction is dropped toward zero, so 12.9 is stored as 12.
    anchors_[i][0] = static_cast<uint32_t>(static_cast<int32_t>(x));
    anchors_[i][1] = static_cast<uint32_t>(static_cast<int32_t>(y));
}

void GameLogicDCP::getHandAnchor(uint32_t i, float& x, float& y) const
{
    x = i < 10 ? float(anchors_[i][0]) : 0.0f;
    y = i < 10 ? float(anchors_[i][1]) : 0.0f;
}

TitleLogicHooks decaPokerLogicHooks()
{
    TitleLogicHooks hooks;
    hooks.createCore = [](const GameLogicContext& context) -> TitleGameCore* { return new GameLogicDCP(context); };
    return hooks;
}

} // namespace app
