// Nocturne's slot data, the 243 ways against a direct product-of-counts evaluator, bonus checks and draws.
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/SlotDataNocturne.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::GameLogicNCT;
using app::SlotLogic;
namespace nct = app::nocturne;

// One row for each reel and set, with symbol s at counts[s - 1]. A row adds up to its reel's strip
// length: the first gives 16 + 25 + 23 + 23 + 8 + 8 + 13 + 4 + 0 + 19 + 6 = 145. The ninth count,
// the wild's, is 0 throughout reel 0.
struct SymbolCounts {
    int reel;
    int set;
    int counts[11]; // stops showing symbols 1 to 11
};
// The strips' symbol counts by reel and set, as the reel tables list them.
constexpr SymbolCounts kCounts[] = {
    {0, 0, {16, 25, 23, 23, 8, 8, 13, 4, 0, 19, 6}},
    {0, 1, {18, 23, 22, 20, 10, 10, 11, 6, 0, 19, 6}},
    {0, 2, {18, 23, 22, 20, 10, 10, 11, 6, 0, 19, 6}},
    {0, 3, {23, 22, 21, 21, 8, 11, 6, 8, 0, 19, 6}},
    {0, 4, {20, 21, 21, 22, 9, 10, 9, 8, 0, 19, 6}},
    {0, 5, {22, 21, 21, 19, 11, 9, 9, 8, 0, 19, 6}},
    {0, 6, {22, 21, 21, 19, 11, 9, 9, 8, 0, 19, 6}},
    {0, 7, {22, 21, 21, 19, 11, 9, 9, 8, 0, 19, 6}},
    {0, 8, {22, 21, 21, 19, 11, 9, 9, 8, 0, 19, 6}},
    {1, 0, {27, 11, 9, 29, 8, 26, 6, 6, 3, 20, 5}},
    {1, 1, {26, 11, 10, 27, 10, 26, 6, 6, 3, 20, 5}},
    {1, 2, {23, 17, 12, 25, 10, 24, 5, 6, 3, 20, 5}},
    {1, 3, {20, 18, 15, 23, 10, 23, 6, 7, 3, 20, 5}},
    {1, 4, {26, 11, 10, 27, 10, 26, 6, 5, 4, 20, 5}},
    {1, 5, {26, 13, 12, 23, 11, 24, 6, 6, 4, 20, 5}},
    {1, 6, {26, 13, 12, 23, 11, 24, 6, 6, 4, 20, 5}},
    {1, 7, {26, 13, 12, 23, 11, 24, 6, 6, 4, 20, 5}},
    {1, 8, {26, 13, 13, 23, 11, 23, 6, 5, 5, 20, 5}},
    {2, 0, {28, 31, 10, 6, 25, 12, 8, 4, 3, 18, 5}},
    {2, 1, {28, 30, 10, 7, 25, 12, 8, 4, 3, 18, 5}},
    {2, 2, {26, 26, 12, 9, 25, 12, 9, 5, 3, 18, 5}},
    {2, 3, {26, 26, 12, 9, 23, 12, 8, 8, 3, 18, 5}},
    {2, 4, {28, 30, 10, 7, 25, 12, 6, 6, 3, 18, 5}},
    {2, 5, {28, 28, 10, 9, 25, 12, 7, 5, 3, 18, 5}},
    {2, 6, {28, 28, 10, 10, 23, 12, 7, 6, 3, 18, 5}},
    {2, 7, {27, 28, 10, 11, 23, 12, 7, 6, 3, 18, 5}},
    {2, 8, {27, 28, 10, 11, 23, 12, 7, 6, 3, 18, 5}},
    {3, 0, {9, 9, 22, 9, 21, 8, 17, 3, 3, 18, 6}},
    {3, 1, {9, 9, 22, 9, 21, 8, 17, 3, 3, 18, 6}},
    {3, 2, {9, 9, 22, 9, 21, 8, 17, 3, 3, 18, 6}},
    {3, 3, {9, 9, 22, 9, 21, 8, 17, 3, 3, 18, 6}},
    {3, 4, {9, 9, 21, 9, 21, 8, 17, 3, 4, 18, 6}},
    {3, 5, {9, 9, 21, 9, 21, 8, 17, 3, 4, 18, 6}},
    {3, 6, {9, 9, 21, 9, 21, 8, 16, 3, 5, 18, 6}},
    {3, 7, {9, 10, 20, 11, 17, 11, 13, 4, 6, 18, 6}},
    {3, 8, {10, 12, 16, 11, 17, 11, 13, 5, 6, 18, 6}},
    {4, 0, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 1, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 2, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 3, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 4, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 5, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 6, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 7, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
    {4, 8, {15, 18, 17, 14, 14, 17, 10, 3, 3, 17, 2}},
};

TEST(NocturneData, ReelSetsDeriveCleanlyWithTheListedCounts)
{
    EXPECT_TRUE(nct::reelSetsApplyCleanly());
    for (const SymbolCounts& c : kCounts) {
        const std::vector<uint32_t>& strip = nct::reelSet(c.set)[c.reel];
        ASSERT_EQ(int(strip.size()), nct::kStripLengths[c.reel]);
        int got[11] = {};
        for (uint32_t s : strip) {
            // These two checks must come before the increment: they leave the test on a symbol
            // outside 1 to 11, which would otherwise write outside got.
            ASSERT_GE(s, 1u);
            ASSERT_LE(s, 11u);
            ++got[s - 1];
        }
        for (int s = 0; s < 11; ++s)
            EXPECT_EQ(got[s], c.counts[s]) << "reel " << c.reel << " set " << c.set << " symbol " << s + 1;
    }
    for (int k = 0; k < 9; ++k) {
        // The last reel has the same strip in every set, so the default set serves as the
        // reference.
        EXPECT_EQ(nct::reelSet(k)[4], nct::reelSet(3)[4]);
        for (int r = 0; r < 5; ++r) {
            const std::vector<uint32_t>& strip = nct::reelSet(k)[r];
            const std::size_t n = strip.size();
            for (std::size_t i = 0; i < n; ++i) {
                // A stop shows three neighbouring strip positions, wrapping at the end: stop 144
                // of a strip of 145 shows 144, 0 and 1. With at most one scatter in such a window,
                // five reels never show more than five.
                int scatters = 0;
                for (std::size_t d = 0; d < 3; ++d)
                    scatters += strip[(i + d) % n] == nct::kScatter;
                EXPECT_LE(scatters, 1) << "set " << k << " reel " << r << " stop " << i;
            }
        }
    }
    // The addresses are compared, so an index past the last set must return the default set itself
    // and not an equal copy.
    EXPECT_EQ(&nct::reelSet(9), &nct::reelSet(3));
}

TEST(NocturneData, WaysTableOrder)
{
    // A cell is row x 5 + reel, so 0, 5 and 10 are reel 0 from top to bottom. The first three ways
    // vary reel 0 with the middle row elsewhere; the next take reel 1's top and bottom cells (1
    // and 11) for reel 0's top cell, then go on to its middle one.
    const std::vector<std::vector<uint32_t>> first = {
        {0, 6, 7, 8, 9}, {5, 6, 7, 8, 9}, {10, 6, 7, 8, 9}, {0, 1, 7, 8, 9}, {0, 11, 7, 8, 9}, {5, 1, 7, 8, 9}};
    app::SlotDataRecord record;
    app::buildComboLines(record, 3);
    for (std::size_t w = 0; w < first.size(); ++w)
        EXPECT_EQ(std::vector<uint32_t>(record.lines[w], record.lines[w] + 5), first[w]);
    EXPECT_EQ(std::vector<uint32_t>(record.lines[242], record.lines[242] + 5), (std::vector<uint32_t>{10, 11, 12, 13, 14}));
    // A null pointer closes the list after the 243 ways.
    EXPECT_EQ(record.lines[243], nullptr);
    for (int w = 0; w < 243; ++w)
        EXPECT_EQ(record.lines[w][5], app::kSlotEnd); // the engine reads each way as five cells
    // The first 3^L ways use the middle row on reels L to 4.
    for (int L = 1; L <= 5; ++L)
        for (uint32_t w = 0; w < GameLogicNCT::waysForLevel(L); ++w)
            for (int r = L; r < 5; ++r)
                EXPECT_EQ(record.lines[w][r], uint32_t(5 + r)) << L << " " << w;
    // The cells are copied because the records share one storage: kept pointers would be compared
    // with themselves after the rebuild.
    std::vector<std::vector<uint32_t>> before;
    for (int w = 0; w < 243; ++w)
        before.emplace_back(record.lines[w], record.lines[w] + 5);
    app::buildComboLines(record, 7);
    for (int w = 0; w < 243; ++w)
        EXPECT_EQ(std::vector<uint32_t>(record.lines[w], record.lines[w] + 5), before[w]);
}

// The ways win computed directly: for each symbol shown on reel 1, its run of reels that
// show it or the wild in a counted cell, paid as pay x the product of those cells' counts.
uint32_t directWays(const SlotLogic& s, int level)
{
    uint32_t total = 0;
    // Only symbols 1 to 8 have a ways pay; the wild counts through them, and bonus and scatter
    // stay out.
    for (uint32_t sym = 1; sym <= 8; ++sym) {
        uint32_t product = 1;
        uint32_t run = 0;
        for (int r = 0; r < 5; ++r) {
            uint32_t n = 0;
            for (int row = 0; row < 3; ++row) {
                // A level opens all three rows on that many reels from the left and only the
                // middle row on the rest. Level 2 thus counts 3 x 3 x 1 x 1 x 1 = 9 ways.
                if (r >= level && row != 1)
                    continue;
                const uint32_t v = s.cellSymbol(row * 5 + r);
                // A cell adds at most 1. The wild stands in from the second reel on, so a run must
                // begin with the symbol itself.
                n += v == sym || (r > 0 && v == nct::kWild);
            }
            if (n == 0)
                break;
            product *= n;
            ++run;
        }
        // Counts of 1, 2 and 1 followed by an empty reel give a run of 3 and a product of 2, so
        // the symbol's pay for three is doubled. Shorter runs add nothing, whatever their product.
        total += nct::waysPay(sym, run) * (run >= 3 ? product : 0);
    }
    return total;
}

TEST(NocturneWays, EngineAgreesWithTheDirectEvaluatorAtEveryLevel)
{
    for (int set : {0, 3, 8}) {
        // The seed is fixed for each set, so a mismatch comes back at the same spin on every run.
        GameLogicNCT core(0x51ED + set, set);
        int paid = 0;
        for (int i = 0; i < 4000; ++i) {
            core.mainSpin();
            for (int L = 1; L <= 5; ++L) {
                const uint32_t want = directWays(core.mainSlot(), L);
                ASSERT_EQ(core.waysWin(L, 1), want) << "set " << set << " spin " << i << " level " << L;
                paid += want != 0;
            }
        }
        // Two evaluators that returned 0 throughout would agree too; this makes sure that enough
        // of the 20000 comparisons per set had a win.
        EXPECT_GT(paid, 1000);
    }
}

// A stop of the reel whose three rows satisfy the test; -1 when none does.
int stopWhere(const GameLogicNCT& core, int reel, const std::function<bool(uint32_t, uint32_t, uint32_t)>& ok)
{
    // The test receives the symbols of rows 0, 1 and 2 in that order. The search starts at stop 0
    // and takes the first match, so the same strips give the same stop.
    const SlotLogic& s = core.mainSlot();
    const int n = s.reelLength(reel);
    for (int i = 0; i < n; ++i)
        if (ok(s.strip(reel)[i].symbol, s.strip(reel)[(i + 1) % n].symbol, s.strip(reel)[(i + 2) % n].symbol))
            return i;
    return -1;
}

TEST(NocturneWays, TopAwardWithWildsAndScatterPays)
{
    GameLogicNCT core(3, 3);
    uint8_t stops[5];
    // Exactly one top symbol on the first reel makes its count 1, so the number of ways comes from
    // the other reels alone.
    stops[0] = uint8_t(stopWhere(core, 0, [](uint32_t a, uint32_t b, uint32_t c) { return a == 8 && b != 8 && c != 8; }));
    uint32_t wilds = 1; // cells showing the wild on reels 2 to 5, multiplied
    for (int r = 1; r < 5; ++r) {
        // With no 8 above or below the middle wild, each cell that counts for symbol 8 on these
        // reels is a wild. Further wilds may still stand beside it, which is why they are counted
        // after the restore.
        const int s = stopWhere(core, r, [](uint32_t a, uint32_t b, uint32_t c) { return b == 9 && a != 8 && c != 8; });
        ASSERT_GE(s, 0) << r;
        stops[r] = uint8_t(s);
    }
    core.restoreMainSpin(stops);
    for (int r = 1; r < 5; ++r)
        wilds *= uint32_t(core.mainSlot().countSymbolOnReel(r, nct::kWild));
    // The arrays are indexed by symbol, 1 to 11, hence twelve entries with the first unused by any
    // symbol.
    uint8_t won[12];
    uint32_t ways[12], longest[12];
    // The first argument, 4, opens every row on all reels: the total must match the direct
    // evaluator at level 5.
    const uint32_t total = core.mainSlot().evaluateWays(4, 1, won, ways, longest);
    EXPECT_EQ(won[8], 1);
    EXPECT_EQ(ways[8], wilds); // the top award runs five reels on the wilds
    EXPECT_EQ(longest[8], 5u);
    EXPECT_EQ(total, directWays(core.mainSlot(), 5));
    // This is a lower bound because the wilds can complete runs of other symbols from the first
    // reel as well.
    EXPECT_GE(total, 4000u * wilds);

    // payFor answers for scatters too. It gives 0 for six scatters, for a run of two, and for the
    // wild, which has no pay of its own.
    EXPECT_EQ(core.payFor(11, 5), 150u);
    EXPECT_EQ(core.payFor(11, 6), 0u);
    EXPECT_EQ(core.payFor(8, 2), 0u);
    EXPECT_EQ(core.payFor(9, 5), 0u);
    EXPECT_EQ(core.payFor(8, 3), 100u);
    // Scatters anywhere: find three and check the pay times the total bet.
    GameLogicNCT spins(17, 3);
    for (int i = 0; i < 20000; ++i) {
        spins.mainSpin();
        const int n = spins.mainSlot().countSymbol(nct::kScatter);
        EXPECT_EQ(spins.scatterWin(25), nct::scatterPay(uint32_t(n)) * 25u);
        if (n >= 3)
            break;
    }
    // The loop leaves the last spin in place, so this tells whether three scatters came up within
    // the 20000 spins and the check above saw a paying window.
    EXPECT_GE(spins.mainSlot().countSymbol(nct::kScatter), 3);
}

TEST(NocturneBonus, CountedCellsByLevel)
{
    GameLogicNCT core(3, 3);
    uint8_t stops[5];
    // Reel 1 with two bonus symbols if a strip has them, else one; reels 2 to 5 middle row.
    int s0 = stopWhere(core, 0, [](uint32_t a, uint32_t, uint32_t c) { return a == 10 && c == 10; });
    // Whether a window can hold two bonus symbols depends on the strip, so the expected values
    // below follow what was found.
    const bool two = s0 >= 0;
    if (!two)
        s0 = stopWhere(core, 0, [](uint32_t a, uint32_t b, uint32_t c) { return b == 10 && a != 10 && c != 10; });
    stops[0] = uint8_t(s0);
    for (int r = 1; r < 5; ++r)
        stops[r] = uint8_t(stopWhere(core, r, [](uint32_t a, uint32_t b, uint32_t c) { return b == 10 && a != 10 && c != 10; }));
    core.restoreMainSpin(stops);
    // Reels 2 to 5 each show one bonus symbol, so the ways equal the first reel's count: 2 x 1 x 1
    // x 1 x 1 = 2, or 1.
    EXPECT_EQ(core.bonusWays(5), two ? 2u : 1u);
    EXPECT_TRUE(core.isBonusTriggered(1));
    EXPECT_EQ(core.bonusAward(5, 2, 100), (two ? 2u : 1u) * 2 * 100);

    // Bonus symbols only in rows 0 and 2 of reels 2 to 5: level 1 counts only their middle rows.
    for (int r = 1; r < 5; ++r) {
        const int s = stopWhere(core, r, [](uint32_t a, uint32_t b, uint32_t) { return a == 10 && b != 10; });
        ASSERT_GE(s, 0);
        stops[r] = uint8_t(s);
    }
    // The first reel keeps its earlier stop with a bonus symbol, so the failure at level 1 comes
    // from the other reels alone.
    core.restoreMainSpin(stops);
    EXPECT_FALSE(core.isBonusTriggered(1));
    EXPECT_TRUE(core.isBonusTriggered(5));
}

TEST(NocturneCore, DrawOrderForcedOrdersAndRecords)
{
    const uint32_t seed = 0xBEEF;
    GameLogicNCT core(seed, 3);
    // A second generator with the same seed repeats the spin's draws by hand: five stops, then the
    // order, then the three games. Changing that sequence in the core breaks this test.
    app::Random ref(seed);
    for (int r = 0; r < 5; ++r)
        ref.nextBelow(uint32_t(nct::kStripLengths[r]));
    const uint32_t orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const uint32_t* order = orders[ref.nextBelow(6)];
    app::ShotgunDraw shot;
    app::MachinegunDraw gun;
    app::BaletteDraw bal;
    // The records are drawn in playing order, not in order of kind, and each receives its place g.
    // Kind 0 is the shotgun, 1 the machinegun and 2 the balette.
    for (uint32_t g = 0; g < 3; ++g) {
        if (order[g] == 0)
            shot.draw(ref, g);
        else if (order[g] == 1)
            gun.draw(ref, g);
        else
            bal.draw(ref, g);
    }
    core.mainSpin();
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(core.bonusKind(g), order[g]);
    // Equal next values show that the spin used exactly as many draws as the reference; one more
    // or fewer would put the generators out of step.
    EXPECT_EQ(core.random().next(), ref.next());

    // The kinds are 0 to 2, so the 3 makes the order invalid.
    const uint32_t bad[3] = {0, 3, 1};
    EXPECT_FALSE(core.forceBonusOrder(bad));
    const uint32_t good[3] = {2, 1, 0};
    ASSERT_TRUE(core.forceBonusOrder(good));
    core.mainSpin();
    EXPECT_EQ(core.bonusKind(0), 2u);
    EXPECT_EQ(core.bonusKind(2), 0u);

    // Records over many spins: one END target never carrying the extra card; none in game 2.
    for (int i = 0; i < 3000; ++i) {
        core.mainSpin();
        const app::BaletteDraw& b = core.balette();
        int ends = 0, extras = 0;
        for (uint32_t t = 0; t < 12; ++t) {
            ends += b.entry[t] == 9;
            extras += b.extraCard[t];
            EXPECT_FALSE(b.entry[t] == 9 && b.extraCard[t]);
        }
        EXPECT_EQ(ends, 1);
        // This looks up the place at which the balette is played, since the extra card depends on
        // the place: the last game has none.
        const int game = core.bonusKind(0) == 2 ? 0 : core.bonusKind(1) == 2 ? 1 : 2;
        EXPECT_EQ(extras, game == 2 ? 0 : 1);
        const int shotGame = core.bonusKind(0) == 0 ? 0 : core.bonusKind(1) == 0 ? 1 : 2;
        const app::ShotgunDraw& s = core.shotgun();
        const int shotExtras = s.extraCard[0] + s.extraCard[1] + s.extraCard[2];
        // The shotgun may carry the card on one or two of its three targets, but on none when it
        // is played last.
        EXPECT_TRUE(shotGame == 2 ? shotExtras == 0 : (shotExtras == 1 || shotExtras == 2));
        EXPECT_EQ(s.value[0], app::ShotgunDraw::tableValue(s.table[0], s.entry[0]));
    }
}

TEST(NocturneCore, StoredStopsClampAndPresets)
{
    GameLogicNCT core(9, 3);
    // The strips have 145, 150, 150, 125 and 130 stops. So 144 and 124 are the last valid ones and
    // stay, while 150 and 200 lie past the end and become 0, not the last stop.
    const uint8_t stops[5] = {144, 150, 200, 124, 0};
    core.restoreMainSpin(stops);
    EXPECT_EQ(core.mainSlot().getStop(0), 144);
    EXPECT_EQ(core.mainSlot().getStop(1), 0);
    EXPECT_EQ(core.mainSlot().getStop(2), 0);
    EXPECT_EQ(core.mainSlot().getStop(3), 124);
    // Restored stops must not remain as forced stops for the next spin.
    EXPECT_FALSE(core.mainSlot().isStopForced());

    EXPECT_EQ(core.presetMainSpin(3), 0);
    EXPECT_TRUE(core.isBonusTriggered(1));
    EXPECT_EQ(core.bonusKind(0), 1u);
    EXPECT_EQ(core.bonusKind(1), 2u);
    core.presetMainSpin(1);
    // The top symbol's row on each reel; the cells are 5, 6, 2, 13 and 9.
    const int rows[5] = {1, 1, 0, 2, 1};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(core.mainSlot().cellSymbol(rows[r] * 5 + r), 8u);
    EXPECT_EQ(GameLogicNCT::demoPresetEntries().size(), 5u);

    const uint8_t dup[4] = {0, 33, 8, 2};
    core.restoreDoubleUpSpin(dup);
    EXPECT_EQ(core.doubleUpSlot().getStop(1), 0);
    // The cards lie in the middle row: the dealer's in cell 5 and the player's from cell 6 on. An
    // index of 9 falls back to cell 6.
    EXPECT_EQ(core.dealerCard(), core.doubleUpSlot().cellSymbol(5));
    EXPECT_EQ(core.playerCard(9), core.doubleUpSlot().cellSymbol(6));
    EXPECT_EQ(core.playerCard(2), core.doubleUpSlot().cellSymbol(7));
    // Level 0 opens no reel fully, which leaves the single way along the middle row.
    EXPECT_EQ(GameLogicNCT::waysForLevel(0), 1u);
}

} // namespace
