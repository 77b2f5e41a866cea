// Regent's deal steering: every draw of a deal in its fixed order (checked against a replay of the draws), the classes, the switches, JOKER CHANCE and the level pay.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/Random.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentCpu.h"
#include "regent/RegentTable.h"

namespace {

// The good-deal chances by combined class and switch, as the steering table gives them.
constexpr uint32_t kPercent[16][7] = {
    {100, 100, 100, 100, 0, 0, 0}, {80, 80, 80, 80, 0, 0, 0}, {60, 60, 60, 60, 0, 0, 0}, {40, 40, 40, 40, 0, 0, 0},
    {20, 20, 20, 20, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 10, 0, 0},    {0, 0, 0, 0, 20, 0, 0},
    {0, 0, 0, 0, 30, 0, 10},       {0, 0, 0, 0, 40, 0, 20},   {0, 0, 0, 0, 50, 0, 30},   {0, 0, 0, 0, 60, 0, 40},
    {0, 0, 0, 0, 70, 0, 50},       {0, 0, 0, 0, 80, 0, 60},   {0, 0, 0, 0, 90, 0, 70},   {0, 0, 0, 0, 100, 0, 80}};

// The remainder holds the result in 0 to n - 1 whatever nextBelow returns; n must not be 0.
uint32_t below(app::Random& r, uint32_t n) { return r.nextBelow(n) % n; }

// What one replayed deal should produce. A joker of 0 means JOKER CHANCE was hit. Flags 0 to 4 are
// 0 or 1, while flags 5 and 6 are 0 or a value from 1 to 3. The seat counts only when seatDrawn is
// set.
struct Replay {
    uint32_t start = 0, joker = 0, flags[7] = {};
    bool seatDrawn = false;
    uint32_t seat = 0;
};

// The draws of one deal without a preset: 41 swaps, the start seat, JOKER CHANCE (and the
// override), the seven switches (each drawn even at 0 %), then the start-seat switch.
Replay replayDeal(app::Random& r, uint32_t combined, bool regal, uint32_t override, bool played51)
{
    Replay p;
    // The swap values are thrown away: they are drawn only to move the generator on, so that the
    // start seat comes from the 42nd draw.
    for (int i = 0; i < 41; ++i)
        below(r, 41);
    p.start = below(r, 4);
    p.joker = below(r, regal ? 60 : 30);
    // The override adds a second draw and its result replaces the first one, which still has to be
    // made to keep the order. Zero means no override, and would also be an invalid bound.
    if (override)
        p.joker = below(r, override);
    // A switch is on when its draw of 0 to 99 lies below the chance, so 100 is always on and 0
    // never. Flags 5 and 6 take one more draw, but only when on. The row index must be 0 to 15.
    for (uint32_t i = 0; i < 7; ++i)
        if (below(r, 100) < kPercent[combined][i])
            p.flags[i] = i < 5 ? 1 : below(r, 3) + 1;
    // A first draw of 0 gives seat 0, one time in three; otherwise a second draw picks seat 1, 2
    // or 3. The switch therefore costs one or two draws.
    if (played51 && p.flags[4]) {
        p.seatDrawn = true;
        p.seat = below(r, 3) == 0 ? 0 : below(r, 3) + 1;
    }
    return p;
}

// Equal state words show that both generators made the same draws, so one draw too many or too few
// fails here even when the dealt result happens to agree.
void expectSameState(app::Random& a, app::Random& b, uint32_t seed)
{
    EXPECT_EQ(0, std::memcmp(a.getState(), b.getState(), 18 * sizeof(uint32_t))) << "seed " << seed;
}

TEST(RegentSteering, AFreshMachineDrawsInTheFixedOrderAndChangesNothingBelow51Games)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        app::GameLogicRGN core(seed, 3);
        core.dealRegentRound();
        const uint8_t* common = core.blocks().common->data();
        // Nothing won or paid yet: odds class 15, gap class 15 (0 % against 90 %).
        EXPECT_EQ(common[app::rgn_common::OddsClass], 15);
        EXPECT_EQ(common[app::rgn_common::GapClass], 15);
        EXPECT_EQ(common[app::rgn_common::CombinedClass], 15);
        app::Random ref(seed);
        // Row 15 turns flag 4 on at 100 %, so only the played51 argument of false keeps the seat
        // from being drawn again.
        const Replay p = replayDeal(ref, 15, false, 0, false);
        expectSameState(core.random(), ref, seed);
        for (uint32_t i = 0; i < 7; ++i)
            EXPECT_EQ(core.goodDeal()[i], p.flags[i]) << seed << ' ' << i;
        EXPECT_EQ(core.table().playState().currentSeat, p.start);
        EXPECT_EQ(core.isJokerChance(), p.joker == 0);
        for (uint32_t s = 0; s < 4; ++s)
            EXPECT_EQ(core.table().handCount(s), 9u);
    }
}

TEST(RegentSteering, AfterFiftyGamesTheStartSeatSwitchRedrawsTheSeat)
{
    uint32_t checked = 0;
    // Row 15 sets flag 6 in 80 % of deals, so about one seed in five is usable; 199 seeds leave
    // ample room for the ten wanted.
    for (uint32_t seed = 1; checked < 10 && seed < 200; ++seed) {
        app::Random probe(seed);
        const Replay p = replayDeal(probe, 15, false, 0, true);
        if (p.flags[6])
            continue; // a preset deal follows; the next test covers presets
        app::GameLogicRGN core(seed, 3);
        // The count has to be in the meter before the deal, which reads it to decide on the seat
        // switch.
        core.blocks().meter->add64(app::meter_offset::PlayedGames, 51);
        core.dealRegentRound();
        app::Random ref(seed);
        replayDeal(ref, 15, false, 0, true);
        expectSameState(core.random(), ref, seed);
        ASSERT_TRUE(p.seatDrawn);
        // The redrawn seat replaces p.start, which was drawn earlier in the same deal.
        EXPECT_EQ(core.table().playState().currentSeat, p.seat);
        ++checked;
    }
    // Without this check the test would pass with nothing compared if every seed were skipped.
    EXPECT_EQ(checked, 10u);
}

TEST(RegentSteering, GoodClassesOnlySwitchTheComputersAndDrawNoMore)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        app::GameLogicRGN core(seed, 3);
        app::BackupRGN_Meter& m = *core.blocks().meter;
        m.add64(app::meter_offset::PlayedGames, 60);
        m.add64(app::rgn_meter::NormalPlayed, 100);
        m.add64(app::rgn_meter::NormalWin, 40); // 40 %: the first odds row
        m.add64(app::meter_offset::TotalBet, 100);
        m.add64(app::meter_offset::TotalWin, 200); // 200 % against 90 %: gap class 0
        core.dealRegentRound();
        const uint8_t* common = core.blocks().common->data();
        const uint32_t combined = common[app::rgn_common::CombinedClass];
        EXPECT_EQ(common[app::rgn_common::GapClass], 0);
        EXPECT_EQ(common[app::rgn_common::OddsClass], common[app::rgn_common::HandClass]);
        // Three odds classes share one combined row when the gap class is 0: the division drops
        // the remainder, so class 7 would give row 2.
        EXPECT_EQ(combined, common[app::rgn_common::OddsClass] / 3u);
        app::Random ref(seed);
        // Flag 4 has a 0 % chance in rows 0 to 5, so no seat is drawn here even though more than
        // fifty games are played.
        replayDeal(ref, combined, false, 0, true);
        expectSameState(core.random(), ref, seed);
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(core.cpu().switches()[i], 1); // on from construction; nothing clears them
    }
}

TEST(RegentSteering, RegalGamesDrawOneIn60AndGiveTheJokerToThePlayer)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        app::GameLogicRGN core(seed, 3);
        uint8_t* common = core.blocks().common->data();
        common[app::rgn_common::Level] = 3;
        common[app::rgn_common::JokerCount] = 2;
        common[app::rgn_common::StartSeat] = 2;
        // It must be set before the deal. The replay then draws below 60 and again below 10, and
        // only the second value decides JOKER CHANCE.
        core.jokerChanceOverride = 10;
        core.dealRegentRound();
        app::Random ref(seed);
        const Replay p = replayDeal(ref, 15, true, 10, false);
        expectSameState(core.random(), ref, seed);
        EXPECT_EQ(core.isJokerChance(), p.joker == 0);
        // The seat stored in the block leads, not the drawn one; the start-seat draw is still
        // made, as the matching state shows.
        EXPECT_EQ(core.table().playState().currentSeat, 2u);
        EXPECT_EQ(core.table().handCount(0), 10u);
        for (uint32_t s = 1; s < 4; ++s)
            for (uint32_t i = 0; i < core.table().hand(s).count(); ++i)
                EXPECT_NE(core.table().hand(s).entry(i)->code, app::kRegentJoker);
    }
}

TEST(RegentSteering, SwitchesAreDrawnEvenAtZeroPercent)
{
    // The forced draws, how many of them the roll must use up, and the switches it must give.
    struct Case {
        uint32_t combined;
        uint32_t forced[8];
        int32_t count;
        uint32_t flags[7];
    };
    // In row 15, 99 < 100 sets flag 4 and 79 < 80 sets flag 6, whose extra draw of 2 gives 2 + 1 =
    // 3, eight draws in all. A draw of 80 leaves flag 6 off and saves the eighth. Row 16 lies past
    // the table and acts as all zero, yet still uses seven draws.
    const Case cases[] = {
        {5, {0, 0, 0, 0, 0, 0, 0}, 7, {0, 0, 0, 0, 0, 0, 0}},
        {16, {0, 0, 0, 0, 0, 0, 0}, 7, {0, 0, 0, 0, 0, 0, 0}},
        {15, {0, 0, 0, 0, 99, 0, 79, 2}, 8, {0, 0, 0, 0, 1, 0, 3}},
        {15, {0, 0, 0, 0, 0, 0, 80}, 7, {0, 0, 0, 0, 1, 0, 0}},
        {2, {59, 60, 0, 99, 0, 0, 0}, 7, {1, 0, 1, 0, 0, 0, 0}},
        {14, {0, 0, 0, 0, 90, 0, 69, 7}, 8, {0, 0, 0, 0, 0, 0, 2}}, // a forced 7 is reduced: 7 % 3 + 1
    };
    for (const Case& c : cases) {
        app::GameLogicRGN core(1, 3);
        core.random().armForced(c.forced, c.count);
        uint32_t flags[7];
        core.rollGoodDeal(c.combined, flags);
        // The index stops at the number of values consumed, which proves that switches with no
        // chance were drawn too.
        EXPECT_EQ(core.random().forcedIndex, c.count) << c.combined;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(flags[i], c.flags[i]) << c.combined << ' ' << i;
    }
}

TEST(RegentSteering, LevelPayAndPayoutChoice)
{
    app::GameLogicRGN eight(1, 8);
    // The pay is per five credits of bet, so the caller multiplies by bet / 5: 1000 * 2 = 2000
    // here. The rate itself also depends on the bet, being 2000 for a bet of 15.
    EXPECT_EQ(eight.getLevelPay(10, 29) * (10 / 5), 2000u);
    EXPECT_EQ(eight.getLevelPay(15, 29) * (15 / 5), 6000u);
    EXPECT_EQ(eight.getLevelPay(10, 20), 300u);
    // An index past the last paid one, 29, gives 0.
    EXPECT_EQ(eight.getLevelPay(10, 30), 0u);
    app::GameLogicRGN three(1, 3);
    const uint32_t want[12] = {5, 10, 10, 10, 10, 40, 40, 40, 40, 40, 70, 500};
    const uint32_t index[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 28};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(three.getLevelPay(5, index[i]), want[i]) << index[i];
    EXPECT_EQ(app::GameLogicRGN(1, 12).payoutChoice(), 3u);
    EXPECT_FLOAT_EQ(app::GameLogicRGN(1, 0).payoutPercent(), 80.0f);
    // JOKER CHANCE awards only in a JOKER CHANCE round, by situation.
    EXPECT_FALSE(three.jokerChanceAward(0));
}

TEST(RegentSteering, TheDemonstrationDealsAreFixed)
{
    app::GameLogicRGN core(1, 3);
    core.dealDemonstration(1);
    // Construction leaves this switch on, so the demonstration deal itself must have turned it
    // off.
    EXPECT_EQ(core.cpu().switches()[0], 0);
    EXPECT_EQ(core.table().playState().currentSeat, 1u);
    uint8_t codes[10];
    uint32_t n = 0;
    ASSERT_TRUE(core.table().getHand(2, 10, codes, n));
    EXPECT_EQ(n, 9u);
    // The second demonstration is dealt on the same core and must replace the first one's hands
    // and leading seat.
    core.dealDemonstration(0);
    EXPECT_EQ(core.table().playState().currentSeat, 2u);
    // Codes run 13 to a suit: 33 = 2 * 13 + 7, and index 7 counted from zero is the 8.
    EXPECT_EQ(core.table().hand(3).entry(0)->code, 33u); // its lowest card, the 8 of suit 2
}

} // namespace
