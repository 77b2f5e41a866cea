// MosaicDePico's slot data, core and whole-game recomputation, with live play held against the recomputation.
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/SlotDataMosaicDePico.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::GameLogicMSC;
using app::MscSpinRecord;

// Per set, the weight of symbols 0 to 9 that strips A, B and C each carry.
constexpr uint32_t kSymbolWeights[9][10] = {
    {115, 71, 66, 55, 47, 43, 56, 31, 1, 27}, {115, 70, 69, 55, 47, 41, 55, 30, 3, 27},
    {115, 75, 63, 58, 50, 36, 54, 30, 4, 27}, {115, 75, 62, 55, 48, 42, 53, 30, 5, 27},
    {115, 76, 60, 57, 48, 39, 54, 31, 5, 27}, {115, 73, 61, 57, 49, 38, 55, 31, 6, 27},
    {115, 75, 62, 57, 49, 34, 55, 31, 7, 27}, {115, 77, 59, 58, 47, 34, 56, 31, 8, 27},
    {115, 77, 57, 58, 47, 34, 57, 31, 9, 27}};
// Adds up to 512, with nothing for symbol 9.
constexpr uint32_t kStripDWeights[10] = {80, 120, 125, 90, 60, 25, 10, 1, 1, 0};

// Adds up the weights per symbol up to the end pair and also checks that the strip has 32 stops. A
// symbol above 9 would write past the ten sums.
void weightsOf(const app::SlotStop* strip, uint32_t (&out)[10])
{
    std::fill(out, out + 10, 0u);
    int n = 0;
    for (; strip[n].symbol != app::kSlotEnd; ++n)
        out[strip[n].symbol] += strip[n].weight;
    EXPECT_EQ(n, 32);
}

// The three strips of a set order their symbols differently but must give each symbol the same
// total weight, so corner, edge and centre cells have equal odds.
TEST(MosaicDePicoData, StripWeightsMatchTheSymbolTotals)
{
    for (int set = 0; set < 9; ++set)
        for (int kind = 0; kind < 3; ++kind) {
            uint32_t w[10];
            weightsOf(app::mosaic::strip(set, kind), w);
            for (int s = 0; s < 10; ++s)
                EXPECT_EQ(w[s], kSymbolWeights[set][s]) << "set " << set << " strip " << kind << " symbol " << s;
        }
    uint32_t d[10];
    weightsOf(app::mosaic::linkedStrip(), d);
    EXPECT_TRUE(std::equal(d, d + 10, kStripDWeights));
    // Compares pointers, not contents: set 12 has to return the very strip of set 3.
    EXPECT_EQ(app::mosaic::strip(12, 0), app::mosaic::strip(3, 0));
}

// Brings the wanted symbols up by forcing a stop on each reel, so each symbol must exist on that
// reel's strip. Forcing is switched off again so that later spins draw normally. A failed
// assertion leaves this helper, not the calling test.
void showCells(GameLogicMSC& core, const uint32_t (&cells)[9])
{
    app::SlotLogic& e = core.mainEngine();
    for (int c = 0; c < 9; ++c)
        e.setForcedStop(c, e.findStopForSymbol(c, cells[c], 0));
    e.setStopForced(true);
    core.mainSpin();
    e.setStopForced(false);
    for (int c = 0; c < 9; ++c)
        ASSERT_EQ(e.cellSymbol(c), cells[c]) << c;
}

TEST(MosaicDePicoData, LineAndAnyPays)
{
    struct Case {
        uint32_t cells[9];
        uint32_t lines, any;
    };
    // Nine wilds win all eight lines at 60 and all seven groups. In the third case 7, 6 and wild
    // fit no pay row, and two matching cells are too few for any group. The last case wins on the
    // left column, cells 0, 3 and 6.
    const Case cases[] = {
        {{8, 8, 8, 8, 8, 8, 8, 8, 8}, 8 * 60, 1250 + 500 + 150 + 125 + 125 + 100 + 100},
        {{0, 0, 0, 7, 7, 8, 0, 0, 0}, 20, 3},  // 7, 7, wild on the middle line; three in group 0
        {{0, 0, 0, 7, 6, 8, 0, 0, 0}, 0, 0},
        {{9, 9, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {{7, 0, 0, 7, 0, 0, 7, 0, 0}, 20, 3},
    };
    GameLogicMSC core(1, 3);
    for (const Case& c : cases) {
        showCells(core, c.cells);
        EXPECT_EQ(core.mainEngine().totalLineWin(1), c.lines);
        EXPECT_EQ(core.mainEngine().totalScatterWin(1), c.any);
    }
}

// Live play of a game as the feature mode drives it: main spin, then free spins with relinking,
// with a discarded frame draw on the main generator between spins.
std::vector<MscSpinRecord> playLive(GameLogicMSC& core, int32_t maxFree)
{
    std::vector<MscSpinRecord> out;
    uint32_t running = 0;
    // The running total lives outside the lambda, so records must be made in the order of play.
    auto record = [&](uint32_t left, const uint8_t* linked) {
        MscSpinRecord r;
        r.freeSpinsLeft = left;
        std::copy(linked, linked + 9, r.linked);
        for (int c = 0; c < 9; ++c)
            r.symbols[c] = core.mainEngine().cellSymbol(c);
        r.lineWin = core.mainEngine().totalLineWin(1);
        r.anyWin = core.mainEngine().totalScatterWin(1);
        running += r.lineWin + r.anyWin;
        r.runningTotal = running;
        out.push_back(r);
    };
    uint8_t linked[9] = {};
    core.mainSpin();
    const bool triggered = core.isFeatureTriggered();
    record(triggered ? 5 : 0, linked);
    if (!triggered)
        return out;
    // The main spin's maracas decide the first links, and the strips must be loaded before the
    // first free spin.
    core.getLinkedFlags(linked);
    core.reloadLinkedStrips(linked);
    uint32_t left = 5;
    for (int32_t played = 0; left > 0 && (maxFree < 0 || played < maxFree); ++played) {
        // This draw moves the main generator only. The replay has no such draw, so the two agree
        // only if free spins draw from their own generator.
        core.random().next();
        core.freeSpin();
        uint8_t shown[9];
        left = left - 1 + uint32_t(core.markMaracas(shown));
        // Recorded before the flags are refreshed, as the replay does; swapping the two would
        // shift the links by one spin.
        record(left, linked);
        core.getLinkedFlags(linked);
        app::relinkCells(core);
    }
    return out;
}

// Compares every field the records are filled with, so one wrong link or symbol counts as a
// difference even when the wins agree.
bool same(const MscSpinRecord& a, const MscSpinRecord& b)
{
    return a.freeSpinsLeft == b.freeSpinsLeft && std::equal(a.linked, a.linked + 9, b.linked) &&
           std::equal(a.symbols, a.symbols + 9, b.symbols) && a.lineWin == b.lineWin && a.anyWin == b.anyWin &&
           a.runningTotal == b.runningTotal;
}

// Seeds whose first game starts the free spins, found by scanning (the generator is fixed).
std::vector<uint32_t> featureSeeds(int32_t payout, int count)
{
    std::vector<uint32_t> seeds;
    // The search has no upper bound and ends only when enough seeds are found. Each seed gets a
    // new core, so it is its first game that counts.
    for (uint32_t s = 1; int(seeds.size()) < count; ++s) {
        GameLogicMSC core(s, payout);
        core.mainSpin();
        if (core.isFeatureTriggered())
            seeds.push_back(s);
    }
    return seeds;
}

TEST(MosaicDePicoWholeGame, LivePlayEqualsTheRecomputationForManySeeds)
{
    int features = 0;
    std::vector<uint32_t> seeds = featureSeeds(5, 60);
    for (uint32_t s = 1000; s < 1200; ++s)
        seeds.push_back(s); // plain games too
    for (uint32_t seed : seeds) {
        GameLogicMSC live(seed, 5);
        uint32_t state[18];
        // Taken before the first draw, since this is the state a game is recomputed from.
        std::copy(live.random().getState(), live.random().getState() + 18, state);
        const std::vector<MscSpinRecord> played = playLive(live, -1);
        // Adds 1 for a game with more than the main record, that is, one that had free spins.
        features += played.size() > 1;

        const std::vector<MscSpinRecord> replay = app::recomputeStoredGame(5, 1, -1, state);
        ASSERT_EQ(played.size(), replay.size()) << seed;
        for (std::size_t i = 0; i < played.size(); ++i)
            EXPECT_TRUE(same(played[i], replay[i])) << "seed " << seed << " spin " << i;
        EXPECT_EQ(replay.back().freeSpinsLeft, 0u);
        // Linked cells never show a maracas and all show one symbol.
        for (std::size_t i = 1; i < replay.size(); ++i) {
            const MscSpinRecord& r = replay[i];
            // The first linked cell serves as the reference for the others. Reaching 9 would mean
            // a free spin without any linked cell, which the assertion rules out.
            const std::ptrdiff_t first = std::find(r.linked, r.linked + 9, 1) - r.linked;
            ASSERT_LT(first, 9);
            for (int c = 0; c < 9; ++c) {
                if (!r.linked[c])
                    continue;
                EXPECT_NE(r.symbols[c], app::mosaic::kMaracas);
                EXPECT_EQ(r.symbols[c], r.symbols[first]);
            }
        }
    }
    // The 60 searched seeds each give a feature; the plain range may add some more.
    EXPECT_GE(features, 60);
}

// Stops play and replay after one, two and three free spins and compares the cores themselves, not
// just the records.
TEST(MosaicDePicoWholeGame, StoppingInTheFeatureLeavesTheLiveState)
{
    for (uint32_t seed : featureSeeds(3, 12)) {
        for (int32_t k = 1; k <= 3; ++k) {
            GameLogicMSC live(seed, 3);
            uint32_t state[18];
            std::copy(live.random().getState(), live.random().getState() + 18, state);
            const std::vector<MscSpinRecord> played = playLive(live, k);
            // A different seed on purpose: all that matches later must come from the stored state.
            GameLogicMSC again(99, 3);
            std::vector<MscSpinRecord> records;
            app::computeWholeGame(again, k, state, &records);
            ASSERT_EQ(records.size(), played.size());
            const uint32_t left = played.back().freeSpinsLeft;
            if (left == 0) { // the feature ended within k spins: main result and normal strips back
                EXPECT_EQ(again.freeSpinsLeft(), 0u);
                // Compared with the core's own main stops, because playLive leaves the live core
                // on its last free spin without restoring the main result.
                for (int c = 0; c < 9; ++c)
                    EXPECT_EQ(again.mainEngine().getStop(c), int32_t(again.mainStop(c)));
                continue;
            }
            EXPECT_EQ(again.freeSpinsLeft(), left);
            uint8_t a[9], b[9];
            live.getLinkedFlags(a);
            again.getLinkedFlags(b);
            EXPECT_TRUE(std::equal(a, a + 9, b));
            // Flags and stops could agree while the shared linked stop differs, and that stop is
            // what the next relinking uses.
            EXPECT_EQ(again.linkedStop(), live.linkedStop());
            for (int c = 0; c < 9; ++c)
                EXPECT_EQ(again.mainEngine().getStop(c), live.mainEngine().getStop(c));
            // Equal next draws mean the following free spin would come out the same on both cores.
            EXPECT_EQ(again.freeSpinRandom().next(), live.freeSpinRandom().next());
        }
    }
}

TEST(MosaicDePicoWholeGame, FreshStateReplaysTheFixedSeedAndBadIndexesRestoreAsZero)
{
    uint32_t zero[18] = {};
    zero[0] = 9; // ignored when every word is 0
    const std::vector<MscSpinRecord> a = app::recomputeStoredGame(3, 1, 0, zero);
    // The reference core starts from the fixed seed itself, so equal symbols show that an all-zero
    // state took that path.
    GameLogicMSC seeded(GameLogicMSC::kFreshStateSeed, 3);
    seeded.mainSpin();
    ASSERT_EQ(a.size(), 1u);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(a[0].symbols[c], seeded.mainEngine().cellSymbol(c));

    GameLogicMSC source(5, 3);
    uint32_t state[18];
    std::copy(source.random().getState(), source.random().getState() + 18, state);
    // Only the index changes between the two runs while the other words stay, so equal results
    // show that 40 is treated as 0.
    state[0] = 0;
    const std::vector<MscSpinRecord> atZero = app::recomputeStoredGame(3, 1, 0, state);
    state[0] = 40;
    const std::vector<MscSpinRecord> atForty = app::recomputeStoredGame(3, 1, 0, state);
    EXPECT_TRUE(same(atZero[0], atForty[0]));
}

// After a resume the main generator must stand where it stood before, or draws already used in
// live play would come again.
TEST(MosaicDePicoWholeGame, ResumingNeverRewindsTheLiveGenerator)
{
    const uint32_t seed = featureSeeds(3, 1)[0];
    GameLogicMSC live(seed, 3);
    uint32_t state[18];
    std::copy(live.random().getState(), live.random().getState() + 18, state);
    playLive(live, 1);
    // Moves the generator well away from the stored state, so a replay that failed to put it back
    // would show up.
    for (int i = 0; i < 500; ++i)
        live.random().next(); // frames pass
    uint32_t before[18];
    std::copy(live.random().getState(), live.random().getState() + 18, before);
    app::resumeStoredGame(live, 1, state, nullptr);
    EXPECT_TRUE(std::equal(before, before + 18, live.random().getState()));
    // One free spin from the first five leaves at least four, so the core must still be inside the
    // feature.
    EXPECT_GT(live.freeSpinsLeft(), 0u);

    // A plain game: the free-spin generator keeps its live position too.
    GameLogicMSC plain(1000, 3);
    uint32_t plainState[18];
    std::copy(plain.random().getState(), plain.random().getState() + 18, plainState);
    plain.mainSpin();
    ASSERT_FALSE(plain.isFeatureTriggered());
    // The main spin left this generator as a copy of the main one; a further draw sets it apart,
    // so the check can tell a restored state from a replayed one.
    plain.freeSpinRandom().next();
    uint32_t freeBefore[18];
    std::copy(plain.freeSpinRandom().getState(), plain.freeSpinRandom().getState() + 18, freeBefore);
    app::resumeStoredGame(plain, 0, plainState, nullptr);
    EXPECT_TRUE(std::equal(freeBefore, freeBefore + 18, plain.freeSpinRandom().getState()));
}

TEST(MosaicDePicoCore, PresetLayoutsAndTheFeaturePreset)
{
    GameLogicMSC core(3, 3);
    // The layout has a pair and a wild in the top and bottom rows and blanks between them. It must
    // show without a pose and without leaving the engine in forced mode.
    core.applyPresetOutcome(2);
    const uint32_t want[9] = {1, 1, 8, 0, 0, 0, 2, 2, 8};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(core.mainEngine().cellSymbol(c), want[c]);
    EXPECT_EQ(core.getPose().value, 0u);
    EXPECT_FALSE(core.mainEngine().isStopForced());

    uint32_t stored[18];
    // The preset hands back the generator state that leads to its feature, and replaying that
    // state has to trigger it again with five free spins.
    core.applyPresetOutcome(3, stored);
    EXPECT_TRUE(core.isFeatureTriggered());
    const std::vector<MscSpinRecord> replay = app::recomputeStoredGame(3, 1, 0, stored);
    EXPECT_EQ(replay[0].freeSpinsLeft, 5u);
}

TEST(MosaicDePicoCore, PoseCellsAndOrdinalPositions)
{
    GameLogicMSC core(11, 3);
    // One maracas in each row, at cells 0, 4 and 7, so the three pose cells are fixed by the
    // maracas.
    const uint32_t cells[9] = {9, 0, 0, 0, 9, 0, 0, 9, 0};
    app::SlotLogic& e = core.mainEngine();
    for (int c = 0; c < 9; ++c)
        e.setForcedStop(c, e.findStopForSymbol(c, cells[c], 0));
    e.setStopForced(true);
    // The stops stay forced, so what varies over the 200 spins is the pose value. Cell 4 is
    // expected in slot 1 for values below 14 and in slot 2 from 14 on.
    for (int i = 0; i < 200; ++i) {
        core.mainSpin();
        const app::MscPose& p = core.getPose();
        EXPECT_EQ(p.flag, p.value != 0 ? 1u : 0u);
        EXPECT_EQ(p.cells[p.value >= 14 ? 2 : 1], 4u) << p.value;
    }
    // Positions count from 1 in the given order. Going from cell 8 down to 0, the first maracas is
    // cell 7 at position 2 and the third is cell 0 at position 9; a fourth doesn't exist and gives
    // 0.
    const int32_t order[9] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(core.maracasOrdinalPosition(order, 9, 1), 2);
    EXPECT_EQ(core.maracasOrdinalPosition(order, 9, 3), 9);
    EXPECT_EQ(core.maracasOrdinalPosition(order, 9, 4), 0);
}

// A second generator with the same seed repeats the draws by hand, so an added, missing or
// reordered draw in the main spin makes the two drift apart.
TEST(MosaicDePicoCore, MainSpinDrawsStopsThenPoseThenCopiesTheGenerator)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        GameLogicMSC core(seed, 3);
        app::Random ref(seed);
        std::vector<int32_t> stops;
        for (int c = 0; c < 9; ++c) {
            const uint32_t v = ref.nextBelow(512);
            const app::SlotStop* strip = core.mainEngine().strip(c);
            uint32_t sum = 0;
            int32_t stop = 0;
            // Picks the stop whose share of the 512 holds the draw. Reel 0 starts with weights 19,
            // 5, 19: a draw of 18 gives stop 0, 19 to 23 give stop 1, and 24 gives stop 2. Draws
            // stay below the strip's total, so the walk ends before the end pair.
            while ((sum += strip[stop].weight) <= v)
                ++stop;
            stops.push_back(stop);
        }
        core.mainSpin();
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(core.mainEngine().getStop(c), stops[c]);
        ref.next(); // the pose value
        // Pose cells: maracas first, then one draw below 3 for each row still without a cell.
        int chosen = 0;
        bool rowHeld[3] = {};
        // At most three maracas count, and two in one row take two of the three places. With
        // maracas at cells 0 and 1 alone, row 1 gets a draw and row 2 none, as three cells are
        // then chosen.
        for (int c = 0; c < 9 && chosen < 3; ++c)
            if (core.mainEngine().cellSymbol(c) == app::mosaic::kMaracas) {
                rowHeld[c / 3] = true;
                ++chosen;
            }
        for (int row = 0; row < 3 && chosen < 3; ++row)
            if (!rowHeld[row]) {
                ref.nextBelow(3);
                ++chosen;
            }
        // Must come before the next line, whose draw moves the main generator on.
        EXPECT_TRUE(std::equal(core.random().getState(), core.random().getState() + 18,
                               core.freeSpinRandom().getState()));
        // Equal values here show that the spin used exactly as many draws as counted above.
        EXPECT_EQ(core.random().next(), ref.next()) << seed;
    }
}

TEST(MosaicDePicoCore, StoredDoubleUpBytesAreClamped)
{
    GameLogicMSC core(4, 3);
    // The first byte belongs to reel 4, the others to reels 6, 7 and 8. Stops run from 0 to 31, so
    // 32 and 255 both become 0, while 7 and 3 are kept.
    const uint8_t stops[4] = {7, 32, 255, 3};
    core.restoreDoubleUpStops(stops);
    EXPECT_EQ(core.doubleUpEngine().getStop(4), 7);
    EXPECT_EQ(core.doubleUpEngine().getStop(6), 0);
    EXPECT_EQ(core.doubleUpEngine().getStop(7), 0);
    EXPECT_EQ(core.doubleUpEngine().getStop(8), 3);
    EXPECT_EQ(core.dealerCard(), 8u); // strip F shows 8 at stop 7
    EXPECT_EQ(core.playerCard(0), core.doubleUpEngine().cellSymbol(6));
    // A card number out of range gives the card of reel 6, the same as number 0.
    EXPECT_EQ(core.playerCard(200), core.doubleUpEngine().cellSymbol(6));
    EXPECT_EQ(core.playerCard(3), core.doubleUpEngine().cellSymbol(8));
}

} // namespace
