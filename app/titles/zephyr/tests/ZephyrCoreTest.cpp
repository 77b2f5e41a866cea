// Zephyr's slot data and game core: reel sets, mini-slot pays, draw order, bonus trigger, awards, double-up.
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/SlotDataZephyr.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using app::GameLogicZPR;
using app::SlotLogic;

// Forces a slot engine to show the wanted symbols in the given cells and scores it.
void show(SlotLogic& s, std::initializer_list<std::pair<int32_t, uint32_t>> cells)
{
    // Every reel is forced to stop 0 first, so a reel that no wanted cell names does not keep a
    // stop forced by an earlier call on the same engine.
    for (int32_t r = 0; r < s.reelCount(); ++r)
        s.setForcedStop(r, 0);
    for (const auto& [cell, symbol] : cells) {
        // Cells count row by row, so on a three-reel mini-slot cells 3, 4 and 5 are the middle
        // row. Only one stop is kept per reel: with two cells on one reel the later one wins, and
        // the check at the end tells whether the earlier one still shows.
        const int32_t stop = s.findStopForSymbol(cell, symbol, 0);
        s.setForcedStop(s.cell(cell).reel, stop);
    }
    s.setStopForced(true);
    // A generator of its own keeps this spin from advancing the core's random sequence.
    app::Random r(1);
    s.spin(r);
    // Forcing ends here so that later spins draw again. The window is then rebuilt from the stops
    // before lines and scatters are scored on it.
    s.setStopForced(false);
    s.updateWindow();
    s.evaluateLines();
    s.evaluateScatters();
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    for (const auto& [cell, symbol] : cells)
        ASSERT_EQ(s.cellSymbol(cell), symbol) << "cell " << cell;
}

TEST(ZephyrData, ReelSetsDeriveCleanlyAndKeepTheBonusSymbolsApart)
{
    EXPECT_TRUE(app::zephyr::mainReelSetsApplyCleanly());
    for (int k = 0; k < 9; ++k) {
        const app::SlotSymbolStrips& set = app::zephyr::mainReelSet(k);
        ASSERT_EQ(set.size(), 5u);
        if (k > 0) {
            EXPECT_NE(set, app::zephyr::mainReelSet(k - 1)) << k;
        }
        for (int r = 0; r < 5; ++r) {
            ASSERT_EQ(set[r].size(), 48u);
            std::vector<int> at;
            for (int i = 0; i < 48; ++i) {
                const uint32_t s = set[r][i];
                // Symbols 1 to 7 may stand on any reel, but a bonus symbol belongs to one: reel 0
                // carries 8 and reel 4 carries 12.
                EXPECT_TRUE((s >= 1 && s <= 7) || s == 8u + r) << "set " << k << " reel " << r << " stop " << i;
                if (s == 8u + r)
                    at.push_back(i);
            }
            ASSERT_EQ(at.size(), 3u);
            // The distance is taken around the strip, last to first included: bonus symbols at 5,
            // 20 and 40 give 15, 20 and (5 - 40 + 48) % 48 = 13. With at least 9 between them, a
            // three-row window can't hold two.
            for (int j = 0; j < 3; ++j)
                EXPECT_GE((at[(j + 1) % 3] - at[j] + 48) % 48, 9);
        }
    }
    // Choices outside 0..8 play set 3.
    for (int bad : {-1, 9, 200})
        EXPECT_EQ(app::zephyr::reelSetOf(bad), 3);
    // Comparing addresses shows that an outside choice returns set 3 itself, not an equal copy.
    EXPECT_EQ(&app::zephyr::mainReelSet(12), &app::zephyr::mainReelSet(3));
}

TEST(ZephyrData, MiniStripsAlternateBlanksAndWeigh128)
{
    GameLogicZPR core(1, 3);
    for (int m = 0; m < 5; ++m) {
        SlotLogic& s = *core.miniSlot(m);
        for (int r = 0; r < 3; ++r) {
            ASSERT_EQ(s.reelLength(r), 22);
            uint32_t sum = 0;
            for (int i = 0; i < 22; ++i) {
                sum += s.strip(r)[i].weight;
                // Blanks (symbol 0) sit on the odd stops only, which makes 11 blanks and 11
                // symbols on a strip of 22.
                EXPECT_EQ(s.strip(r)[i].symbol == 0, i % 2 == 1) << m << "/" << r << "/" << i;
            }
            EXPECT_EQ(sum, 128u);
            EXPECT_EQ(s.weightTotal(r), 128u);
        }
    }
    EXPECT_EQ(core.miniSlot(5), nullptr);
}

TEST(ZephyrData, MiniSlotPaysWithMultipliersAndJackpots)
{
    struct Case {
        int mini;
        uint32_t a, b, c;
        uint32_t pay;
        bool jackpot;
    };
    // The jackpot depends on the symbols, not on the amount: mini-slot 2 pays 100 for both 6 6 5
    // and 6 6 6, yet only the second is a jackpot. Mini-slot 0 has its jackpot on 5 5 5.
    const Case cases[] = {
        {4, 1, 1, 0, 2, false},  {4, 1, 1, 6, 21, false}, {4, 6, 6, 5, 980, false}, {4, 6, 6, 6, 1000, true},
        {2, 6, 6, 5, 100, false}, {2, 6, 6, 6, 100, true}, {0, 5, 5, 5, 10, true},   {3, 6, 6, 6, 500, true},
    };
    GameLogicZPR core(1, 3);
    for (const Case& c : cases) {
        SlotLogic& s = *core.miniSlot(c.mini);
        show(s, {{3, c.a}, {4, c.b}, {5, c.c}});
        EXPECT_EQ(s.totalLineWin(1), c.pay) << c.mini << ": " << c.a << c.b << c.c;
        EXPECT_EQ(core.isMiniJackpot(c.mini), c.jackpot) << c.mini << ": " << c.a << c.b << c.c;
    }
    // Mini-slot 1: the four scatter cells all showing 5 are its jackpot and pay 50.
    // (Reel 1 shows 5 at its top and bottom from stop 4.)
    SlotLogic& s1 = *core.miniSlot(1);
    show(s1, {{3, 5}, {5, 5}});
    // The stops forced for reels 0 and 2 still stand, so only reel 1 is replaced before the second
    // spin. Its stop is given directly because it must fill two cells, 1 and 7, at once.
    s1.setForcedStop(1, 4);
    s1.setStopForced(true);
    s1.spin(core.random());
    s1.setStopForced(false);
    s1.updateWindow();
    s1.evaluateLines();
    s1.evaluateScatters();
    ASSERT_EQ(s1.cellSymbol(1), 5u);
    ASSERT_EQ(s1.cellSymbol(7), 5u);
    EXPECT_TRUE(core.isMiniJackpot(1));
    EXPECT_EQ(s1.firstScatterWin(1), 50u);
    EXPECT_TRUE(core.isMiniAnticipation(1, 2));
}

TEST(ZephyrCore, MainSpinTakesTwentyDrawsInReelOrder)
{
    const uint32_t seed = 0xC0FFEE;
    GameLogicZPR core(seed, 5);
    app::Random reference(seed);
    std::vector<int32_t> want;
    for (int r = 0; r < 5; ++r)
        want.push_back(int32_t(reference.nextBelow(48)));
    for (int m = 0; m < 5; ++m)
        for (int r = 0; r < 3; ++r) {
            const uint32_t v = reference.nextBelow(128);
            uint32_t sum = 0;
            int32_t stop = 0;
            for (; stop < 22; ++stop) {
                // The stop is the first whose running weight exceeds the draw. With weights 3 and
                // 5, draws 0 to 2 give stop 0 and draws 3 to 7 give stop 1, so each stop gets
                // exactly as many draws as its weight.
                if ((sum += core.miniSlot(m)->strip(r)[stop].weight) > v)
                    break;
            }
            want.push_back(stop);
        }
    core.mainSpin();
    std::vector<int32_t> got;
    for (int r = 0; r < 5; ++r)
        got.push_back(core.mainSlot().getStop(r));
    for (int m = 0; m < 5; ++m)
        for (int r = 0; r < 3; ++r)
            got.push_back(core.miniSlot(m)->getStop(r));
    EXPECT_EQ(got, want);
    // Equal next values show that the spin took the 5 + 15 draws and no more.
    EXPECT_EQ(core.random().next(), reference.next());
}

TEST(ZephyrCore, BonusTriggerNeedsThreeSymbols)
{
    GameLogicZPR core(7, 3);
    show(core.mainSlot(), {{5, 8}, {1, 9}});
    EXPECT_FALSE(core.isBonusTriggered());
    show(core.mainSlot(), {{5, 8}, {1, 9}, {14, 12}});
    EXPECT_TRUE(core.isBonusTriggered());
    // A mini-slot is played when the main reel of the same index shows its bonus symbol: reel 0
    // shows 8, while reel 2 shows none.
    EXPECT_TRUE(core.isMiniPlayed(0));
    EXPECT_FALSE(core.isMiniPlayed(2));
    EXPECT_EQ(core.bonusSymbolsOnReel(4), 1);
    EXPECT_TRUE(core.isBonusSymbolCell(14));
    EXPECT_FALSE(core.isBonusSymbolCell(15));
}

TEST(ZephyrCore, JackpotPaysThePoolOnlyAtTheMaximumBet)
{
    GameLogicZPR core(7, 3);
    show(*core.miniSlot(4), {{3, 6}, {4, 6}, {5, 6}});
    uint32_t pool = 1234567;
    EXPECT_EQ(core.miniAward(4, 40, 100, pool), 40u * 1000);
    EXPECT_EQ(pool, 1234567u);
    // The pool counts thousandths of a credit: 1234567 pays 1234 whole credits. The pool restarts
    // at 100000 credits and keeps the unpaid 567 thousandths. Below the maximum bet the odds of
    // 1000 are paid and the pool stays untouched.
    EXPECT_EQ(core.miniAward(4, 100, 100, pool), 1234u);
    EXPECT_EQ(pool, 100000u * 1000 + 567);
}

TEST(ZephyrCore, DoubleUpCardsAndLineBonus)
{
    GameLogicZPR core(7, 3);
    app::SlotLogic& d = core.doubleUpSlot();
    show(d, {{5, 3}, {6, 9}, {7, 10}, {8, 11}});
    EXPECT_EQ(core.dealerCard(), 3u);
    EXPECT_EQ(core.playerCard(2), 10u);
    EXPECT_EQ(core.playerCard(0), 9u); // a stored pick outside 1..3 counts as 1
    // Card 9 beats the dealer's 3 for twice the stake, and 9, 10, 11 adds a line bonus of ten
    // times the stake, 120 in all.
    EXPECT_EQ(core.doubleUpPay(1, 10), 2u * 10 + 10u * 10);
    // Ten times 20000 would be 200000, so this amount shows the cap of 100000 on the line bonus.
    EXPECT_EQ(core.doubleUpLineBonus(20000), 100000u);
    show(d, {{5, 4}, {6, 4}});
    // Equal cards give the stake back. The last two cards are whatever stop 0 shows, so any line
    // win is read from the slot.
    EXPECT_EQ(core.doubleUpPay(1, 10), 10u + d.lineWin(0, 10));
}

TEST(ZephyrCore, RestoredStopsOutsideTheStripsCountAsZero)
{
    GameLogicZPR core(7, 3);
    const uint8_t main[5] = {47, 48, 255, 3, 0};
    uint8_t minis[15];
    for (int i = 0; i < 15; ++i)
        minis[i] = uint8_t(i * 2);
    // The bytes run mini-slot by mini-slot, three reels each. Byte 0 becomes 22, the first value
    // past the strip; byte 13 (mini-slot 4, reel 1) is 26 and also falls outside, while byte 10
    // (mini-slot 3, reel 1) is 20 and is kept.
    minis[0] = 22;
    const uint32_t before = app::Random(7).next();
    core.restoreStops(main, minis);
    EXPECT_EQ(core.mainSlot().getStop(0), 47);
    EXPECT_EQ(core.mainSlot().getStop(1), 0);
    EXPECT_EQ(core.mainSlot().getStop(2), 0);
    EXPECT_EQ(core.miniSlot(0)->getStop(0), 0);
    EXPECT_EQ(core.miniSlot(4)->getStop(1), 26 < 22 ? 26 : 0);
    EXPECT_EQ(core.miniSlot(3)->getStop(1), 20);
    EXPECT_EQ(core.random().next(), before); // nothing drawn
}

} // namespace
