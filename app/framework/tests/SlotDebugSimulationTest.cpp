// Nocturne's and MosaicDePico's debug drivers on their real cores and blocks: the main simulation's payout.
#include "../../titles/zephyr/tests/ZephyrTempBackup.h"
#include "DebugTestDesk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TitlePayout.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicHolder.h"
#include "framework/TitleLogic.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MosaicDePicoDebugPages.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneDebugPages.h"

namespace {

constexpr std::int32_t kSimulationMainSlot = 4; // both titles' menu line
constexpr int kFrames = 1000;                   // of 100 games

struct TitleCase {
    const char* name;
    std::uint8_t game;
    std::uint32_t title;
    app::TitleLogicHooks (*hooks)();
    std::uint32_t lines, bet, totalBet; // block 0's while the drivers play
    std::uint32_t featureGames;         // the title meter's count of games whose feature played
    std::vector<slottools::TitleFigure> (*figures)();
    const char* part;
    int (*set)(const app::TitleGameCore&); // the payout setting in force
};

// 100,000 games (1000 frames of 100) pay what the exact enumeration of the set in force says,
// within five standard errors of the frames' returns; every game is bet and booked, features
// included, and the credit moves by exactly the bets and the wins (hundredths of a medal).
template <class Binding> void simulateMainSlot(const TitleCase& t)
{
    zephyr_test::TempBackup backup{"slot_debug_simulation_"};
    ASSERT_TRUE(backup.open());
    app::BackupUserAppli* b = backup.context->backup();
    const auto* meter =
        static_cast<const app::BackupTitleMeter*>(b->getBlock(app::titleBlockIndex(t.title, app::TitleBlockMeter)));
    const auto m = [meter](std::uint32_t offset) { return meter->get64(offset); };
    slot_debug_test::DebugContext context{t.game};
    app::TitleLogicCatalog catalog = app::standInTitleCatalog();
    catalog.titles[t.game] = t.hooks();
    app::GameLogicHolder holder(context, catalog);
    holder.screen = 0;
    ASSERT_TRUE(holder.build());

    typename Binding::Flow flow;
    flow.prepareBetValues();
    flow.cabinet().setLinesAndBet(t.lines, t.bet);
    slot_debug_test::BlockDesk desk;
    desk.common = b->common();
    desk.mode = flow.modeName(app::SlotMode::BetStartRecept);
    ASSERT_EQ(desk.totalBet(), t.totalBet);
    Binding title(flow);
    app::SlotTitleDebugPage state;
    state.active = 1;
    state.menu = kSimulationMainSlot;
    state.item = 1;
    app::SlotDebugPages pages(state, title, desk);

    const std::uint64_t creditBefore = desk.common->getCreditHundredths();
    double sum = 0, squares = 0;
    for (int f = 0; f < kFrames; ++f) {
        const std::uint64_t bet = m(app::meter_offset::BetCredits), win = m(app::meter_offset::WinCredits);
        pages.update();
        const double ret =
            double(m(app::meter_offset::WinCredits) - win) / double(m(app::meter_offset::BetCredits) - bet);
        sum += ret;
        squares += ret * ret;
    }
    ASSERT_EQ(m(app::meter_offset::PlayedGames), 100u * kFrames);
    EXPECT_EQ(m(app::meter_offset::BetCredits), std::uint64_t(t.totalBet) * 100 * kFrames);
    EXPECT_GT(m(t.featureGames), 0u) << "no feature was played";
    EXPECT_EQ(std::uint64_t(desk.common->getCreditHundredths()),
              creditBefore + 100 * desk.added - m(app::meter_offset::TotalBet) + m(app::meter_offset::TotalWin));

    const int set = t.set(*holder.getTitleCore());
    double exact = -1;
    for (const slottools::TitleFigure& fig : t.figures())
        if (fig.set == set && fig.part == t.part)
            exact = fig.percent / 100;
    ASSERT_GT(exact, 0);
    const double mean = sum / kFrames;
    const double error = std::sqrt((squares / kFrames - mean * mean) / (kFrames - 1));
    std::printf("%s set %d: exact %.4f%%, simulated %.4f%%, standard error %.4f%%\n", t.name, set, 100 * exact,
                100 * mean, 100 * error);
    EXPECT_LT(std::fabs(mean - exact), 5 * error);
    holder.release();
}

TEST(SlotDebugSimulation, SimulationMainSlotPaysTheExactFigure)
{
    struct Row {
        TitleCase title;
        void (*run)(const TitleCase&);
    };
    const Row rows[] = {
        // Bet level 5 at one credit a unit: 25 credits a game, the bonus at its widest.
        {{"nocturne", app::kGameNocturne, app::TitleNCT, &app::nocturneLogicHooks, 5, 1, 25, app::nct_meter::Bonuses,
          &slottools::nocturneFigures, "level5",
          [](const app::TitleGameCore& c) { return int(static_cast<const app::GameLogicNCT&>(c).reelSet()); }},
         &simulateMainSlot<app::NocturneDebugTitle>},
        // The smallest bet, 8 credits a game.
        {{"mosaicdepico", app::kGameMosaicDePico, app::TitleMSC, &app::mosaicDePicoLogicHooks, 8, 8, 8,
          app::msc_meter::FeatureGames, &slottools::mosaicDePicoFigures, "with free spins",
          [](const app::TitleGameCore& c) { return int(static_cast<const app::GameLogicMSC&>(c).payoutChoice()); }},
         &simulateMainSlot<app::MosaicDePicoDebugTitle>},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title.name);
        r.run(r.title);
    }
}

} // namespace
