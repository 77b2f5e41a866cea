// Random play through the titles' real cores agrees with the exact figures within five standard errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "TitlePayout.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "zephyr/GameLogicZPR.h"

namespace {

// Mean and standard error of the per-game return (win / bet).
struct Tally {
    // The running sum and sum of squares are enough for mean and standard error, so no game has to
    // be stored.
    double sum = 0, squares = 0;
    uint64_t games = 0;
    void add(double x)
    {
        sum += x;
        squares += x * x;
        ++games;
    }
    double mean() const { return sum / double(games); }
    // Variance of the mean, with n - 1 correcting for the estimated mean. Returns 0 and 2 give
    // mean 1 and sqrt((4 / 2 - 1) / 1) = 1. It needs at least two games.
    double standardError() const
    {
        const double m = mean();
        return std::sqrt((squares / double(games) - m * m) / double(games - 1));
    }
};

// Looks a figure up by setting and part and turns percent into a fraction, the unit Tally works
// in. A missing figure marks the test as failed but still returns 0, since a fatal assertion
// cannot be used in a function that returns a value.
double exactFigure(const std::vector<slottools::TitleFigure>& figures, int set, const std::string& part)
{
    for (const slottools::TitleFigure& f : figures)
        if (f.set == set && f.part == part)
            return f.percent / 100;
    ADD_FAILURE() << "no figure " << set << " " << part;
    return 0;
}

void expectAgrees(const char* title, int set, const std::string& part, double exact, const Tally& t)
{
    // Distance in standard errors: exact 0.900, mean 0.903 and error 0.001 give 3, which passes.
    // If the error is not a number, the comparison below fails as well.
    const double z = (t.mean() - exact) / t.standardError();
    std::printf("%s set %d %s: exact %.4f%% simulated %.4f%% over %llu games, standard error %.4f%%, %.2f SE\n",
                title, set, part.c_str(), 100 * exact, 100 * t.mean(), static_cast<unsigned long long>(t.games),
                100 * t.standardError(), z);
    EXPECT_LT(std::fabs(z), 5.0) << title << " " << set << " " << part;
}

// The figures of every setting, to two decimals, as the tool prints them.
TEST(TitleFigures, EverySettingHasItsFigures)
{
    struct Row {
        std::vector<slottools::TitleFigure> figures;
        // Figures come grouped by setting with the parts in a fixed order, so this is also the
        // distance from a part to the same part one setting later.
        std::size_t perSet;
        std::vector<double> defaultSetting;
    };
    const Row rows[] = {
        {slottools::zephyrFigures(), 3, {56.49, 88.21, 90.01}},
        {slottools::mosaicDePicoFigures(), 2, {56.76, 90.07}},
        {slottools::nocturneFigures(), 5, {86.80, 86.80, 86.80, 89.53, 90.06}},
    };
    for (const Row& r : rows) {
        // Nine settings, 0 to 8.
        ASSERT_EQ(r.figures.size(), 9 * r.perSet);
        for (std::size_t i = 0; i < r.perSet; ++i) {
            // Setting 3 starts after three full groups: with five parts per setting it takes
            // indexes 15 to 19.
            const slottools::TitleFigure& f = r.figures[3 * r.perSet + i];
            EXPECT_EQ(f.set, 3);
            EXPECT_EQ(f.label, "90%");
            EXPECT_NEAR(f.percent, r.defaultSetting[i], 0.005) << f.title << " " << f.part;
        }
        // Each setting pays more than the one before it.
        for (std::size_t i = r.perSet; i < r.figures.size(); ++i)
            EXPECT_GT(r.figures[i].percent, r.figures[i - r.perSet].percent) << r.figures[i].title << " " << i;
    }
}

// Plays each game once and tallies it three ways, so all three figures come from the same spins.
// The core is seeded per setting, which makes a failure repeatable.
TEST(TitleSimulation, ZephyrCoreAgreesWithTheExactFigures)
{
    const std::vector<slottools::TitleFigure> figures = slottools::zephyrFigures();
    constexpr uint32_t kSeeds[5] = {1000, 5000, 10000, 50000, 100000};
    // The first setting, the one labelled 90% and the last.
    for (int set : {0, 3, 8}) {
        app::GameLogicZPR core(0x2E9A0000u + uint32_t(set), set);
        Tally lines, withBonus, atMax;
        for (int game = 0; game < 1000000; ++game) {
            core.mainSpin();
            const double line = core.mainLineWin(1, 20);
            double odds = 0, seeded = 0;
            for (int m = 0; m < 5; ++m) {
                if (!core.isMiniPlayed(m))
                    continue;
                // Below the maximum bet a jackpot pays its odds, so the pool can stay 0 here.
                uint32_t pool = 0;
                odds += core.miniAward(m, 20, 100, pool);
                // At the maximum bet a jackpot pays its pool; counted at the seed, the feed is added below.
                pool = kSeeds[m] * 1000;
                // The largest seed gives 100000 * 1000 = 100,000,000, which still fits in 32 bits.
                seeded += core.miniAward(m, 100, 100, pool);
            }
            lines.add(line / 20);
            withBonus.add((line + odds) / 20);
            // The line win for a bet of 20 is scaled by 5 to the bet of 100. A line win of 40
            // without mini-slot pays gives 200 / 100 + 0.018 = 2.018. The constant feed moves the
            // mean but leaves the standard error as it is.
            atMax.add((5 * line + seeded) / 100 + 0.018);
        }
        expectAgrees("zephyr", set, "lines", exactFigure(figures, set, "lines"), lines);
        expectAgrees("zephyr", set, "lines+bonus", exactFigure(figures, set, "lines+bonus"), withBonus);
        expectAgrees("zephyr", set, "maxbet+progressive", exactFigure(figures, set, "maxbet+progressive"), atMax);
    }
}

TEST(TitleSimulation, MosaicDePicoCoreAgreesWithTheExactFigures)
{
    const std::vector<slottools::TitleFigure> figures = slottools::mosaicDePicoFigures();
    for (int set : {0, 3, 8}) {
        app::GameLogicMSC core(0x5A1C0000u + uint32_t(set), set);
        Tally main, whole;
        for (int game = 0; game < 400000; ++game) {
            core.mainSpin();
            // Both wins are taken at a bet of 1, so their sum is already the return and is tallied
            // undivided.
            const double first = core.mainEngine().totalLineWin(1) + core.mainEngine().totalScatterWin(1);
            double feature = 0;
            if (core.isFeatureTriggered()) {
                uint8_t linked[9];
                core.getLinkedFlags(linked);
                // The linked strips must be in place before the first free spin is drawn.
                core.reloadLinkedStrips(linked);
                uint32_t left = 5;
                while (left > 0) {
                    core.freeSpin();
                    uint8_t shown[9];
                    // Each free spin uses one up and adds what markMaracas reports: with 5 left
                    // and 2 added, 6 remain. The loop condition keeps left at 1 or more here, so
                    // the subtraction cannot wrap.
                    left = left - 1 + uint32_t(core.markMaracas(shown));
                    app::relinkCells(core);
                }
                // Read once after the last free spin, for the whole feature, and before the main
                // game's result is put back.
                feature = core.freeSpinWin();
                app::restoreMainResult(core);
            }
            main.add(first);
            whole.add(first + feature);
        }
        expectAgrees("mosaicdepico", set, "main", exactFigure(figures, set, "main"), main);
        expectAgrees("mosaicdepico", set, "with free spins", exactFigure(figures, set, "with free spins"), whole);
    }
}

// The bonus games' totals as a player who picks blind and shoots 12 Balette targets in order.
uint32_t playBonus(const app::GameLogicNCT& core, app::Random& player)
{
    uint32_t total = 0;
    // At most three games, and the next one is played only if the current one gave an extra card.
    for (int g = 0; g < 3; ++g) {
        bool extra = false;
        switch (core.bonusKind(g)) {
        case 0: {
            // The pick comes from the player's own generator, so it does not disturb the core's
            // draws. Only the chosen target's value and card count.
            const uint32_t t = player.nextBelow(3);
            total += core.shotgun().value[t];
            extra = core.shotgun().extraCard[t] != 0;
            break;
        }
        case 1:
            total += core.machinegun().total();
            extra = core.machinegun().awardsExtraCard();
            break;
        default:
            // Targets are shot in order up to and including the end entry, whose own value still
            // counts. An extra card on any target shot is enough.
            for (uint32_t t = 0; t < 12; ++t) {
                total += core.balette().value[t];
                extra = extra || core.balette().extraCard[t] != 0;
                if (core.balette().entry[t] == app::BaletteDraw::kEndEntry)
                    break;
            }
            break;
        }
        if (!extra)
            break;
    }
    return total;
}

TEST(TitleSimulation, NocturneCoreAgreesWithTheExactFigures)
{
    const std::vector<slottools::TitleFigure> figures = slottools::nocturneFigures();
    // Bet multiplier of each level, indexed by level - 1. Wins are divided by it so that every
    // level is tallied per unit bet.
    static constexpr double kMultipliers[5] = {1, 3, 9, 15, 25};
    for (int set : {0, 3, 8}) {
        app::GameLogicNCT core(0x0C7E0000u + uint32_t(set), set);
        app::Random player(77);
        Tally levels[5];
        for (int game = 0; game < 300000; ++game) {
            core.mainSpin();
            // The bonus is played at most once per game and its total shared by all five levels.
            // Playing it again for each level would draw new picks.
            const uint32_t bonus = core.isBonusTriggered(5) || core.isBonusTriggered(1) ? playBonus(core, player) : 0;
            for (int L = 1; L <= 5; ++L) {
                const double mult = kMultipliers[L - 1];
                const double win = core.waysWin(L, 1) + core.scatterWin(uint32_t(mult)) + core.bonusAward(L, 1, bonus);
                // A win of 18 at level 3 is a return of 18 / 9 = 2.
                levels[L - 1].add(win / mult);
            }
        }
        for (int L = 1; L <= 5; ++L) {
            const std::string part = "level" + std::to_string(L);
            expectAgrees("nocturne", set, part, exactFigure(figures, set, part), levels[L - 1]);
        }
    }
}

} // namespace
