// Regent's computer players: decomposition, the strategy matrix after cards are gone, and the moves of the edge hands.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Random.h"
#include "regent/RegentCpu.h"
#include "regent/RegentTable.h"

namespace {

// Codes run 0 to 51, with face 0 the ace, 1 the two and 12 the king. c(1, 8) is 1 * 13 + 8 = 21, a
// nine. Code 52 lies outside this scheme and is written out where a test needs it.
constexpr uint8_t c(uint32_t suit, uint32_t face) { return uint8_t(suit * 13 + face); }

// Seats get the listed cards; every other card goes to `rest` (or stays undealt when rest is 4).
app::RegentTable tableWith(const std::vector<std::vector<uint8_t>>& hands, uint32_t rest = 3)
{
    app::RegentTable t;
    for (uint32_t s = 0; s < hands.size(); ++s)
        for (uint8_t code : hands[s])
            EXPECT_TRUE(t.giveCard(s, code)) << int(code);
    // This loop offers each code but 52, including those already dealt, so giveCard's result goes
    // unchecked here; the listed hands stand only because a card already given is not dealt again.
    // Card 52 stays undealt unless a hand lists it.
    if (rest < 4)
        for (uint32_t i = 0; i < t.cardCount(); ++i)
            if (t.card(i).code != 52)
                t.giveCard(rest, t.card(i).code);
    // Runs after the last giveCard, so the hands that the tests read reflect the complete deal.
    t.rebuildHands();
    return t;
}

TEST(RegentCpu, ARunAndASingleBeatThreeGroups)
{
    // Seat 1 can split into the run 9 10 J plus a lone 9, two groups, or into a pair of 9s, a 10
    // and a J, three groups. The smaller split must win.
    app::RegentTable t = tableWith({{}, {c(0, 8), c(0, 9), c(0, 10), c(1, 8)}});
    app::RegentCpu cpu;
    // Besides filling plans(), the analysis marks each hand entry with its group, which the checks
    // below read back from the table.
    cpu.analyseHand(t, t.hand(1), 1);
    ASSERT_EQ(cpu.plans().size(), 2u);
    EXPECT_TRUE(cpu.plans()[0].run);
    EXPECT_EQ(cpu.plans()[0].kind, 6u);
    EXPECT_EQ(cpu.plans()[1].n, 1u);
    // Sorted 9 9 10 J: the second 9 (the other suit) is the single.
    EXPECT_EQ(t.hand(1).entry(0)->group, t.hand(1).entry(3)->group);
    EXPECT_NE(t.hand(1).entry(1)->group, t.hand(1).entry(0)->group);
    EXPECT_EQ(t.hand(1).groupCount(), 2u);
}

TEST(RegentCpu, TheSingleAceTurnsStrongOnceTheFourTwosArePlayed)
{
    for (bool played : {false, true}) {
        app::RegentTable t = tableWith({{c(0, 5)}, {c(0, 0), c(1, 5), c(2, 8)}, {c(0, 1), c(1, 1), c(2, 1), c(3, 1)}});
        if (played) {
            // playCards takes no seat: it plays for the current player, so seat 2 must be current
            // before its twos can go.
            t.setCurrentPlayer(2);
            const uint8_t twos[4] = {c(0, 1), c(1, 1), c(2, 1), c(3, 1)};
            ASSERT_TRUE(t.playCards(4, twos));
        }
        app::RegentCpu cpu;
        cpu.analyseHand(t, t.hand(1), 1);
        EXPECT_EQ(cpu.matrixClass(1, 13), played ? 1u : 0u);
    }
}

TEST(RegentCpu, LeadsItsTwosRatherThanKeepOnlyDeadCards)
{
    // Seat 1 holds 8 9 9 2 2. Leading the 9s would leave 8 2 2, all dead cards, while leading the
    // twos (strength 14) keeps the 9s.
    app::RegentTable t = tableWith({{c(0, 5), c(1, 5), c(2, 6), c(3, 9), c(0, 10), c(1, 11)},
                                    {c(0, 8), c(1, 8), c(0, 1), c(1, 1), c(2, 7)}});
    t.setCurrentPlayer(1);
    app::RegentCpu cpu;
    app::Random random(1);
    uint8_t sel[10];
    ASSERT_EQ(cpu.cpuTurn(t, random, 10, sel), 2u);
    EXPECT_EQ(app::regentStrength(sel[0]), 14u);
    EXPECT_EQ(app::regentStrength(sel[1]), 14u);
}

TEST(RegentCpu, BlocksAPlayerOneSinglePlayFromGoingOut)
{
    // Seat 0 is down to one king, so any single might let it finish. Seat 1 leads its pair of 9s,
    // strength 8, which one card cannot answer.
    app::RegentTable t = tableWith({{c(0, 12)}, {c(0, 5), c(1, 8), c(2, 8), c(3, 10)}});
    t.setCurrentPlayer(1);
    app::RegentCpu cpu;
    app::Random random(1);
    uint8_t sel[10];
    ASSERT_EQ(cpu.cpuTurn(t, random, 10, sel), 2u);
    EXPECT_EQ(app::regentStrength(sel[0]), 8u);
}

TEST(RegentCpu, DeadCardsAfterAQuadAreJudgedInTheReversedOrder)
{
    struct Case {
        std::vector<uint8_t> hand, selection;
        bool revolution, dead;
    };
    // Four of a kind flips the order before the leftovers are judged: a two left after four 9s is
    // not dead, but after a pair of 9s it is. An 8 left after the quad is dead, and so is card 52
    // with the revolution on. An empty remainder is not dead.
    const Case cases[] = {
        {{c(0, 8), c(1, 8), c(2, 8), c(3, 8), c(0, 1)}, {c(0, 8), c(1, 8), c(2, 8), c(3, 8)}, false, false},
        {{c(0, 8), c(1, 8), c(2, 8), c(3, 8), c(0, 7)}, {c(0, 8), c(1, 8), c(2, 8), c(3, 8)}, false, true},
        {{c(0, 8), c(1, 8), c(0, 1)}, {c(0, 8), c(1, 8)}, false, true},
        {{c(0, 8), c(1, 8), c(0, 1)}, {c(0, 8), c(1, 8)}, true, false},
        {{c(0, 8), c(1, 8), 52}, {c(0, 8), c(1, 8)}, true, true},
        {{c(0, 8), c(1, 8)}, {c(0, 8), c(1, 8)}, false, false},
    };
    for (const Case& k : cases) {
        app::RegentTable t = tableWith({k.hand}, 4);
        t.setRevolution(k.revolution);
        app::RegentCpu cpu;
        EXPECT_EQ(cpu.leavesOnlyDeadCards(t, t.hand(0), uint32_t(k.selection.size()), k.selection.data()), k.dead)
            << k.hand.size();
    }
}

TEST(RegentCpu, ValuesScoresAndHighlighting)
{
    EXPECT_EQ(app::RegentCpu::planValue(1, 7, false), 10000u);
    EXPECT_EQ(app::RegentCpu::planValue(2, 13, false), 500u);
    EXPECT_EQ(app::RegentCpu::planValue(1, 14, true), 60u);
    EXPECT_EQ(app::RegentCpu::planValue(9, 9, false), 10000u);
    EXPECT_EQ(app::RegentCpu::planValue(9, 5, false), 0u);
    EXPECT_EQ(app::RegentCpu::planValue(4, 15, false), 0u);
    app::RegentTable t = tableWith({{c(0, 5), c(1, 5), c(2, 9), c(3, 9), c(0, 12)}, {c(0, 7), c(1, 7)}});
    app::RegentCpu cpu;
    EXPECT_EQ(cpu.analyseHand(t, t.hand(0), 0), 160u + 300u + 380u); // pair of 6s, pair of 10s, single K
    t.setCurrentPlayer(1);
    const uint8_t eights[2] = {c(0, 7), c(1, 7)};
    ASSERT_TRUE(t.playCards(2, eights));
    uint8_t mask[10] = {};
    EXPECT_TRUE(cpu.markPlayableCards(t, t.hand(0), 10, mask));
    const uint8_t want[5] = {0, 0, 1, 1, 0}; // only the pair of 10s beats the 8s
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mask[i], want[i]) << i;
}

TEST(RegentCpu, PassChanceFollowsTheTrickCount)
{
    app::RegentTable t;
    app::RegentCpu cpu;
    app::Random random(1);
    // Forced draws are used up in order, one per passChance call: 9 stays, 10 passes, then 4 and 5
    // both stay under the limit of 10.
    const uint32_t r[4] = {9, 10, 4, 5};
    random.armForced(r, 4);
    t.setCurrentPlayer(0); // no play yet: the last player is seat 0, so r >= 10 passes
    EXPECT_FALSE(cpu.passChance(t, random));
    EXPECT_TRUE(cpu.passChance(t, random));
    t.giveCard(2, c(0, 5));
    t.giveCard(2, c(0, 6));
    t.setCurrentPlayer(2);
    const uint8_t six = c(0, 5);
    ASSERT_TRUE(t.playCards(1, &six)); // a computer made the last play: r >= 10 with switch 5
    EXPECT_FALSE(cpu.passChance(t, random));
    EXPECT_FALSE(cpu.passChance(t, random));
}

} // namespace
