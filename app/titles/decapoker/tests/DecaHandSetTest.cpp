// Deca poker's hand sets, queues, card actions, hints and the core's pay tables and payout band.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "decapoker/DecaHandSet.h"
#include "decapoker/DoubleUpHand.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/PokerBP.h"
#include "decapoker/PokerDW.h"
#include "framework/Random.h"

namespace {

using Cards = std::array<uint8_t, 5>;

Cards queueDeal(const app::DecaHandSet& set, uint32_t q, uint32_t d)
{
    Cards c{};
    set.getQueueDeal(q, d, c.data());
    return c;
}

Cards handCards(const app::DecaHandSet& set, uint32_t h)
{
    Cards c{};
    set.getHandCards(h, c.data());
    return c;
}

// Priming: six passes over the 25 queues, hand 1 dealt from queue 0, one more pass. Replayed
// here with a bare hand on a generator of the same seed.
TEST(DecaHandSet, PrimingFillsEveryQueueFiveDealsAheadInDrawOrder)
{
    // Both schedules are replayed with the same kind of bare hand, so the test also demands that
    // dealing uses the generator identically in either schedule.
    for (app::DecaSchedule s : {app::kDeucesWild, app::kFourKindSpecial}) {
        app::Random random(4242), replay(4242);
        app::DecaHandSet set(s, random);
        app::PokerBP bare;
        bare.setGenerator(&replay);
        // Seven passes are six of priming and the one after hand 1 is dealt. A queue keeps five
        // deals, so the six leave passes 1 to 5, hand 1 takes pass 1 from queue 0, and the last
        // pass leaves 2 to 6.
        Cards pass[7][25];
        for (int p = 0; p < 7; ++p)
            for (int q = 0; q < 25; ++q) {
                // Clearing the hand first makes each deal start from a full deck, as the queued
                // deals must.
                bare.reset();
                bare.dealFresh();
                bare.getCardCodes(pass[p][q].data());
            }
        for (uint32_t q = 0; q < 25; ++q)
            for (uint32_t d = 0; d < 5; ++d)
                EXPECT_EQ(queueDeal(set, q, d), pass[2 + d][q]) << q << ' ' << d;
        EXPECT_EQ(handCards(set, 0), pass[1][0]);
        // Equal next values show that both generators have advanced by the same number of draws. A
        // stray draw during construction would shift every later deal.
        EXPECT_EQ(random.next(), replay.next()); // nothing else was drawn
        EXPECT_EQ(set.currentQueue(), 0u);
    }
}

TEST(DecaHandSet, CurrentQueueFollowsRateClassAndBetLevel)
{
    app::Random random(1);
    app::DecaHandSet set(app::kFourKindSpecial, random);
    struct Case {
        uint32_t rate, level, queue;
    };
    // The expected queue is 5 x row + bet level. Rates 100, 50, 25, 20 and 10 select rows 0 to 4,
    // so rate 20 at level 4 gives 5 x 3 + 4 = 19. Rates 2 and 5 land in row 0 as well.
    for (const Case& c : {Case{10, 0, 20}, Case{20, 4, 19}, Case{25, 2, 12}, Case{50, 1, 6}, Case{100, 3, 3},
                          Case{2, 0, 0}, Case{5, 4, 4}}) {
        set.setRateClass(c.rate);
        set.setBetLevel(c.level);
        EXPECT_EQ(set.currentQueue(), c.queue) << c.rate;
    }
}

TEST(DecaHandSet, EmptyQueueDealsAndUsedForcedDealsFallBackToRandom)
{
    app::Random random(7);
    app::DecaHandSet set(app::kDeucesWild, random);
    const Cards empty{0, 0, 0, 0, 0}, royal{9, 10, 11, 12, 0};
    // Five zeros stand for an empty queue entry. They can't be a real deal, because a deck holds
    // code 0 once, so the set deals at random and returns false.
    set.setQueueDeal(0, 0, empty.data());
    set.resetHands();
    EXPECT_FALSE(set.dealFirstHand());
    EXPECT_NE(handCards(set, 0), empty);
    set.setQueueDeal(0, 0, royal.data());
    // The hand must be cleared before the queued royal is dealt; the refusal tested further down
    // shows what cards still in the hand do to a fixed deal.
    set.resetHands();
    EXPECT_TRUE(set.dealFirstHand());
    EXPECT_EQ(handCards(set, 0), royal);
    // A forced deal of cards this hand already holds is refused and dealt at random.
    set.setForcedDeal(royal.data());
    set.setForcedDealFlag(true);
    EXPECT_FALSE(set.dealFirstHand());
    set.resetHands();
    set.setForcedDeal(royal.data());
    set.setForcedDealFlag(true);
    EXPECT_TRUE(set.dealFirstHand());
    // Codes 9, 10, 11, 12, 0 are ten to ace of one suit in rising order and without a deuce, which
    // makes the sequential royal rather than kDwNRF.
    EXPECT_EQ(set.handClass(0), uint32_t(app::kDwSRF));
}

TEST(DecaHandSet, HoldsDecideWhichPositionsEveryHandDraws)
{
    app::Random random(11);
    app::DecaHandSet set(app::kFourKindSpecial, random);
    // None, some and all cards held. With five held nothing is drawn and every hand must equal the
    // deal.
    for (int held : {0, 2, 5}) {
        set.resetHands();
        set.dealFirstHand();
        const Cards dealt = handCards(set, 0);
        for (int i = 0; i < held; ++i)
            ASSERT_TRUE(set.setHold(uint32_t(i)));
        // Positions run from 0 to 4; a position past the end is refused by setHold and reads as
        // not held.
        EXPECT_FALSE(set.setHold(5));
        EXPECT_FALSE(set.isHeld(7));
        // The copy gives the other nine hands the first hand's cards and holds, so it has to come
        // before the draw.
        set.copyFirstHand();
        set.drawHands();
        for (uint32_t h = 0; h < 10; ++h) {
            const Cards now = handCards(set, h);
            for (int p = 0; p < 5; ++p) {
                if (p < held) {
                    EXPECT_EQ(now[p], dealt[p]);
                } else {
                    // Each drawn card is checked against all five dealt cards, not just the held
                    // ones: a discarded card must not return in any of the ten hands.
                    for (uint8_t c : dealt)
                        EXPECT_NE(now[p], c) << "hand " << h << " drew a dealt card back";
                }
            }
        }
    }
}

TEST(DecaHandSet, CardActionOutcomesUnderForcedValues)
{
    app::Random random(3);
    app::DecaHandSet set(app::kDeucesWild, random);
    const Cards strong{9, 10, 11, 12, 0}, weak{0, 15, 30, 45, 11}, twoDeuces{1, 14, 3, 18, 36};
    // Slot 4 is the newest of a queue's five deals, and its strength is what the action draw goes
    // by.
    set.setQueueDeal(5, 4, strong.data());
    set.setQueueDeal(6, 4, weak.data());
    set.setQueueDeal(7, 4, twoDeuces.data());
    EXPECT_EQ(set.rateDeal(5, 4), 5u);
    EXPECT_EQ(set.rateDeal(6, 4), 0u);
    EXPECT_EQ(set.rateDeal(7, 4), 1u);
    struct Case {
        uint32_t queue, r, kind, reach;
    };
    // Strength 5: none 1, kind 1 reach 5 50, kind 2 reach 5 461; strength 1: none 450, reach 1 62.
    for (const Case& c : {Case{5, 0, 0, 0}, Case{5, 1, 1, 5}, Case{5, 50, 1, 5}, Case{5, 51, 2, 5},
                          Case{5, 511 + 512, 2, 5}, Case{6, 511, 0, 0}, Case{7, 449, 0, 0}, Case{7, 450, 1, 1},
                          Case{7, 511, 1, 1}}) {
        const uint32_t forced[1] = {c.r};
        random.armForced(forced, 1);
        // Both outputs start at 9, a value no case expects, so a result of 0 proves that the call
        // wrote it.
        uint32_t kind = 9, reach = 9;
        set.drawCardAction(c.queue, kind, reach);
        EXPECT_EQ(kind, c.kind) << c.queue << ' ' << c.r;
        EXPECT_EQ(reach, c.reach) << c.queue << ' ' << c.r;
    }
}

TEST(DecaHandSet, CardActionsRaiseTheLastReachLevelsAndMoveWithTheQueue)
{
    app::Random random(5);
    app::DecaHandSet set(app::kFourKindSpecial, random);
    const Cards weak{0, 15, 30, 45, 11}, royal{9, 10, 11, 12, 0};
    for (uint32_t q = 0; q < 25; ++q)
        set.setQueueDeal(q, 4, q < 16 ? royal.data() : weak.data());
    // Queues 0..15 draw these values; 16..24 are of strength 0 and never act.
    const uint32_t forced[16] = {51, 1, 0, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51};
    // One armed value for each strong queue, taken in queue order: 51 gives queue 0 kind 2, 1
    // gives queue 1 kind 1, and 0 gives queue 2 nothing.
    random.armForced(forced, 16);
    set.updateCardActions();
    // Reach 5 raises all five deals of the queue to the kind's level, so every d reads the same.
    for (uint32_t d = 0; d < 5; ++d) {
        EXPECT_EQ(set.cardActionLevel(0, d), 2u);
        EXPECT_EQ(set.cardActionLevel(1, d), 1u);
        EXPECT_EQ(set.cardActionLevel(2, d), 0u);
        EXPECT_EQ(set.cardActionLevel(20, d), 0u);
    }
    set.setCardActionLevel(3, 0); // out of range: ignored
    EXPECT_EQ(set.getCardActionLevel(), 2u);
    // Only the newest deal is made weak. The 2s from the first update move one place towards the
    // front, leaving slots 0 to 3 at 2 and slot 4 at 0.
    set.setQueueDeal(0, 4, weak.data());
    set.updateCardActions(); // queue 0 now weak: levels move up and the newest is 0
    EXPECT_EQ(set.cardActionLevel(0, 3), 2u);
    EXPECT_EQ(set.cardActionLevel(0, 4), 0u);
}

TEST(DecaHandSet, HintsAndWinTiers)
{
    app::Random random(9);
    app::DecaHandSet dw(app::kDeucesWild, random), bp(app::kFourKindSpecial, random);
    struct Case {
        app::DecaHandSet* set;
        Cards cards;
        bool flag;
        int32_t position;
    };
    // Four spades and a heart: the heart; four deuces and a king: the king; nothing: no hint.
    for (const Case& c : {Case{&bp, {0, 3, 5, 20, 8}, true, 3}, Case{&dw, {1, 14, 27, 40, 12}, true, 4},
                          Case{&dw, {14, 3, 5, 20, 8}, true, 3}, Case{&bp, {0, 16, 31, 46, 11}, false, -1}}) {
        c.set->resetHands();
        c.set->setForcedDeal(c.cards.data());
        c.set->setForcedDealFlag(true);
        ASSERT_TRUE(c.set->dealFirstHand());
        c.set->refreshHint();
        EXPECT_EQ(c.set->hintFlag(), c.flag);
        EXPECT_EQ(c.set->hintPosition(), c.position);
    }
    // Tiers depend on the schedule: a plain four of a kind is tier 1 in DEUCES WILD but tier 2 in
    // the other one.
    EXPECT_EQ(dw.winTier(app::kDwSRF), 4u);
    EXPECT_EQ(dw.winTier(app::kDw4W), 3u);
    EXPECT_EQ(dw.winTier(app::kDwRFW), 2u);
    EXPECT_EQ(dw.winTier(app::kDw4K), 1u);
    EXPECT_EQ(bp.winTier(app::kBp4KA), 3u);
    EXPECT_EQ(bp.winTier(app::kBp4K), 2u);
    EXPECT_EQ(bp.winTier(app::kBpNP), 0u);
}

// One hand rates every deal: a deal rated again, or one sharing cards with the deal rated before
// it, gets its own class, and filling the queues in between changes no rating.
TEST(DecaHandSet, RatingsDoNotDependOnTheDealRatedBefore)
{
    app::Random random(5);
    app::DecaHandSet dw(app::kDeucesWild, random), bp(app::kFourKindSpecial, random);
    struct Case {
        app::DecaHandSet* set;
        Cards cards;
        uint32_t cls;
    };
    // The order matters. Repeated deals and neighbours sharing a code, such as 12 in the four
    // deuces and the hand after them, would expose cards or marks left over from the previous
    // rating.
    const Case cases[] = {{&dw, {0, 2, 4, 6, 11}, app::kDwFL},  {&dw, {0, 2, 4, 6, 11}, app::kDwFL},
                          {&dw, {1, 14, 27, 40, 12}, app::kDw4W}, {&dw, {2, 17, 32, 47, 12}, app::kDwNP},
                          {&bp, {0, 2, 4, 6, 11}, app::kBpFL},  {&bp, {0, 13, 26, 39, 11}, app::kBp4KA},
                          {&bp, {0, 13, 26, 39, 11}, app::kBp4KA}, {&bp, {2, 17, 32, 47, 12}, app::kBpNP}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases)
            EXPECT_EQ(c.set->evaluateCards(c.cards.data()), c.cls) << int(c.cards[0]) << " pass " << pass;
        // Filling the queues deals further cards, so the second pass shows that this leaves
        // nothing behind for the ratings.
        dw.advanceQueues();
        bp.advanceQueues();
    }
}

TEST(DecaPokerCore, PayAtEveryLevelAndTheRoyalsAtTheMaximumBet)
{
    // Expected pay by payout level, 0 to 11. The values neither rise nor fall steadily, so a wrong
    // level can't be spotted by order alone.
    const uint32_t dwStraightFlush[12] = {7, 10, 14, 13, 10, 10, 12, 10, 13, 7, 10, 14};
    const uint32_t bpFlush[12] = {6, 7, 7, 8, 5, 5, 5, 6, 6, 7, 9, 8};
    const uint32_t dwFullHouse[12] = {3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5};
    for (uint32_t level = 0; level < 12; ++level) {
        app::GameLogicDCP core(1, level, 100, 1);
        EXPECT_EQ(core.payoutLevel(), level);
        EXPECT_EQ(core.getPay(0, app::kDwSF, false), dwStraightFlush[level]) << level;
        EXPECT_EQ(core.getPay(1, app::kBpFL, true), bpFlush[level]) << level;
        EXPECT_EQ(core.getPay(0, app::kDwFH, false), dwFullHouse[level]) << level;
        EXPECT_EQ(core.getPay(0, app::kDwNRF, false), 250u);
        // The last argument is the maximum bet flag. It lifts this royal from 250 to 800 at every
        // level, while the payout level leaves both figures alone.
        EXPECT_EQ(core.getPay(0, app::kDwNRF, true), 800u);
        EXPECT_EQ(core.getPay(1, app::kBpSRF, false), 1250u);
        EXPECT_EQ(core.getPay(1, app::kBpSRF, true), 4000u);
        // Classes end at 14 in schedule 0 and at 12 in schedule 1, and there is no schedule 2; a
        // class or schedule past the end pays 0.
        EXPECT_EQ(core.getPay(0, 15, true), 0u);
        EXPECT_EQ(core.getPay(1, 13, false), 0u);
        EXPECT_EQ(core.getPay(2, 1, false), 0u);
        // Without any payout history the band is 2.
        EXPECT_EQ(core.payoutBand(), 2u);
    }
    // A level outside the table falls back to level 0.
    EXPECT_EQ(app::GameLogicDCP(1, 200, 100, 1).payoutLevel(), 0u);
}

TEST(DecaPokerCore, JudgedWinAndPayoutBand)
{
    app::GameLogicDCP core(3, 5, 100, 5);
    EXPECT_EQ(core.handSet(0).getBetLevel(), 4u);
    app::DecaHandSet& set = core.currentSet();
    // Ace down to ten: the falling order counts as sequential just like the rising one.
    const Cards royal{0, 12, 11, 10, 9};
    set.resetHands();
    set.setForcedDeal(royal.data());
    set.setForcedDealFlag(true);
    ASSERT_TRUE(set.dealFirstHand());
    // Holding all five cards keeps the royal in each of the ten hands, so the win is an exact
    // multiple.
    for (uint32_t i = 0; i < 5; ++i)
        set.setHold(i);
    set.copyFirstHand();
    set.drawHands();
    // Ten hands x pay x bet. A bet of 5 equals the maximum passed second and pays 4000, giving
    // 200000; a bet of 1 pays 1250, giving 12500.
    EXPECT_EQ(core.judgeWin(5, 5), 10u * 4000u * 5u);
    EXPECT_EQ(core.judgeWin(1, 5), 10u * 1250u);

    // A hundred games of 50 bet and nothing paid bring the ratio to 0 and the band to its lowest;
    // a hundred paying double then bring it to 3.
    for (int i = 0; i < 100; ++i)
        core.pushPayoutHistory(50, 0);
    EXPECT_FLOAT_EQ(core.getRecentPayoutRatio(), 0.0f);
    EXPECT_EQ(core.payoutBand(), 0u);
    for (int i = 0; i < 100; ++i)
        core.pushPayoutHistory(50, 100);
    EXPECT_EQ(core.payoutBand(), 3u);
    // Anchors lose their fraction, so 120.9 reads back as 120.
    core.setHandAnchor(3, 120.9f, -4.5f);
    float x = 0, y = 0;
    core.getHandAnchor(3, x, y);
    EXPECT_EQ(x, 120.0f);
    // There are ten hands, 0 to 9. Asking for hand 10 must overwrite x, which still holds 120,
    // with 0.
    core.getHandAnchor(10, x, y);
    EXPECT_EQ(x, 0.0f);
}

TEST(DoubleUpHand, JudgeByFaceWithTheAceHighest)
{
    app::Random random(2);
    app::DoubleUpHand hand(random);
    struct Case {
        uint8_t dealer, player;
        uint32_t result;
    };
    // Codes: face = code % 13, 0 the ace, 1 the deuce, 12 the king.
    for (const Case& c : {Case{0, 13, 1}, Case{0, 25, 0}, Case{12, 13, 2}, Case{1, 14, 1}, Case{5, 19, 2},
                          Case{7, 19, 0}, Case{25, 14, 0}}) {
        hand.reset();
        // Position 0 is the dealer's card and position 1 the player's, the default choice after a
        // reset.
        const uint8_t cards[5] = {c.dealer, c.player, 40, 41, 42};
        ASSERT_TRUE(hand.dealFixed(cards));
        EXPECT_EQ(hand.judge(), c.result) << int(c.dealer) << ' ' << int(c.player);
    }
    EXPECT_TRUE(hand.setChosen(3));
    // Position 0 belongs to the dealer and can't be chosen; 5 is past the hand. Both refusals
    // leave the earlier choice of 3 in place.
    EXPECT_FALSE(hand.setChosen(0));
    EXPECT_FALSE(hand.setChosen(5));
    EXPECT_EQ(hand.chosen(), 3u);
    // A fresh deal keeps the choice; only the reset puts it back to 1.
    hand.dealFresh();
    EXPECT_EQ(hand.chosen(), 3u);
    hand.reset();
    EXPECT_EQ(hand.chosen(), 1u);
}

} // namespace
