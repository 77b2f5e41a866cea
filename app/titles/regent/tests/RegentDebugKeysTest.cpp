// Regent's debug keys, automatic player and instant games over a core and blocks of the test's own.
#include "regent/RegentDebugKeys.h"
#include "../../../framework/tests/DebugTestDesk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/DebugDesk.h"
#include "framework/DebugPageHolder.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/RegentRecords.h"
#include "regent/RegentTable.h"

namespace {

using KeyDesk = slot_debug_test::BlockDeskOf<app::DebugDesk>;

struct Screen final : app::RegentDebugScreen {
    std::vector<std::string> calls;
    bool hasBackground() const override { return true; }
    void setCardDebugView(bool on) override { calls.push_back(on ? "view on" : "view off"); }
    void enterRevolution() override { calls.push_back("enter"); }
    void leaveRevolution() override { calls.push_back("leave"); }
    void setBackgroundLevel(std::uint32_t level, std::uint32_t) override
    {
        calls.push_back("level " + std::to_string(level));
    }
    void playSound(std::uint32_t id) override { calls.push_back("sound " + std::to_string(id)); }
};

struct RegentRig {
    app::BackupCommon common;
    app::BackupRGN_Common title;
    app::BackupRGN_Meter meter;
    app::BackupRGN_LastGame lastGame;
    app::RegentRecordBlocks blocks{common, title, meter, lastGame, nullptr};
    app::GameLogicRGN core{4711, 3};
    KeyDesk desk;
    Screen screen;
    app::CardTitleDebugPage page;
    RegentRig()
    {
        common.setDefault();
        app::resetCommonForRegent(common);
        common.setRateIndex(7); // 100 hundredths per credit
        common.setBet(10);
        title.setDefault();
        core.attachBlocks(app::RegentBlocks{&title, &meter, &lastGame});
        desk.common = &common;
        desk.mode = "ModeRGN_AdvertiseWait";
    }
    void frame(std::initializer_list<int> keys = {})
    {
        desk.pressed = keys;
        desk.injected.clear();
        app::updateRegentDebug(page, core, blocks, desk, &screen, 1700000000);
    }
};

// Keys 44 and 45 switch between off and their own mode only: 44 leaves instant games on, 45
// leaves the automatic player on.
TEST(RegentDebugKeys, StateKeysSwitchOnlyFromOff)
{
    struct Case {
        std::uint32_t state;
        int key;
        std::uint32_t after;
    };
    const Case cases[] = {{0, 44, 1}, {1, 44, 0}, {2, 44, 2}, {0, 45, 2}, {2, 45, 0}, {1, 45, 1}};
    for (const Case& c : cases) {
        RegentRig r;
        r.common.setCredits(0);
        r.desk.mode = "ModeRGN_Logo"; // no bet is played in any state there
        r.page.word = c.state;
        r.frame({c.key});
        EXPECT_EQ(r.page.word, c.after) << c.state << " key " << c.key;
    }
}

// F, C, R, J and B set the core's and the table's debug overrides; the joker chance override
// keeps a value off its list.
TEST(RegentDebugKeys, OverrideKeys)
{
    RegentRig r;
    r.core.debugLevel = 29;
    r.frame({15});
    EXPECT_EQ(r.core.debugLevel, 0u);
    EXPECT_EQ(r.title.data()[app::rgn_common::StartSeat], 2u) << "start seat 0 becomes 2";
    r.core.forcedDeal = 7;
    r.frame({12, 19, 11});
    EXPECT_EQ(r.core.forcedDeal, 0u);
    EXPECT_EQ(r.core.debugSwitch, 1u);
    EXPECT_EQ(r.core.table().lockRule, 1u);
    const std::uint32_t steps[] = {1, 10, 20, 30, 40, 50, 1};
    r.core.jokerChanceOverride = 0;
    for (std::uint32_t expected : steps) {
        r.frame({27});
        EXPECT_EQ(r.core.jokerChanceOverride, expected);
    }
    r.core.jokerChanceOverride = 7;
    r.frame({27});
    EXPECT_EQ(r.core.jokerChanceOverride, 7u);
}

// The games-won meters the deal steering reads: up by one, down by one but never below 0.
TEST(RegentDebugKeys, WinMeterKeys)
{
    RegentRig r;
    r.frame({73, 70});
    EXPECT_EQ(r.meter.get64(app::rgn_meter::RegalWin), 0u);
    EXPECT_EQ(r.meter.get64(app::rgn_meter::NormalWin), 0u);
    r.frame({74, 71});
    r.frame({74});
    EXPECT_EQ(r.meter.get64(app::rgn_meter::RegalWin), 2u);
    EXPECT_EQ(r.meter.get64(app::rgn_meter::NormalWin), 1u);
    r.frame({73});
    EXPECT_EQ(r.meter.get64(app::rgn_meter::RegalWin), 1u);
}

// The revolution key: on with sound 30; off at REGAL level 29 with no level animation, still
// with sound 31; off at level 0 leaves the revolution's backdrop.
TEST(RegentDebugKeys, RevolutionKey)
{
    RegentRig r;
    r.frame({20});
    EXPECT_TRUE(r.core.table().revolution());
    EXPECT_EQ(r.screen.calls, (std::vector<std::string>{"enter", "sound 30"}));
    r.screen.calls.clear();
    r.title.data()[app::rgn_common::Level] = 29;
    r.frame({20});
    EXPECT_FALSE(r.core.table().revolution());
    EXPECT_EQ(r.screen.calls, std::vector<std::string>{"sound 31"});
    r.screen.calls.clear();
    r.title.data()[app::rgn_common::Level] = 12;
    r.frame({20});
    r.frame({20});
    EXPECT_EQ(r.screen.calls, (std::vector<std::string>{"enter", "sound 30", "level 2", "sound 31"}));
}

// Key 67 turns the card debug view on and off and hands it to the table's cards.
TEST(RegentDebugKeys, CardViewKey)
{
    RegentRig r;
    r.frame({67});
    EXPECT_EQ(r.page.view, 1u);
    r.frame({67});
    EXPECT_EQ(r.page.view, 0u);
    EXPECT_EQ(r.screen.calls, (std::vector<std::string>{"view on", "view off"}));
}

// The automatic player: a short credit gets 1000 medals and nothing is pressed; it arms itself
// after the ranking and the logo have shown twice, then starts and plays the games.
TEST(RegentDebugKeys, AutomaticPlayerArmsAfterTwoAttractLoops)
{
    RegentRig r;
    r.page.word = 1;
    r.common.setCredits(0);
    r.desk.mode = "ModeRGN_BetStartRecept";
    r.frame();
    EXPECT_EQ(r.desk.added, 1000u);
    EXPECT_TRUE(r.desk.injected.empty());
    r.frame();
    EXPECT_TRUE(r.desk.injected.empty()) << "not armed yet";
    for (const char* mode : {"ModeRGN_Ranking", "ModeRGN_Logo", "ModeRGN_Ranking"}) {
        r.desk.mode = mode;
        r.frame();
        EXPECT_EQ(r.page.armed, 0u) << mode;
    }
    r.desk.mode = "ModeRGN_Logo";
    r.frame();
    EXPECT_EQ(r.page.armed, 1u);
    r.desk.mode = "ModeRGN_BetStartRecept";
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{6});
    r.desk.mode = "ModeRGN_GamePlaying";
    r.frame();
    EXPECT_EQ(r.desk.injected, std::vector<std::int32_t>{163});
    EXPECT_EQ(r.desk.added, 1000u);
}

// Instant games: one bet each frame, its streak ended by the first game a computer player wins
// (or the top level), booked like a player's: the credit moves by the top-ups, the bets and the
// wins alone.
TEST(RegentDebugKeys, InstantGamesBookWholeBets)
{
    RegentRig r;
    r.page.word = 2;
    r.common.setCredits(0);
    ASSERT_EQ(r.desk.totalBet(), 10u);
    std::uint32_t topLevel = 0;
    for (int f = 0; f < 60; ++f) {
        r.frame();
        topLevel = std::max<std::uint32_t>(topLevel, r.title.data()[app::rgn_common::Level]);
        EXPECT_LE(r.title.data()[app::rgn_common::Level], 29u);
    }
    EXPECT_EQ(r.meter.get64(app::meter_offset::PlayedGames), 60u);
    EXPECT_EQ(r.meter.get64(app::meter_offset::BetCredits), 600u);
    EXPECT_EQ(r.meter.get64(app::rgn_meter::NormalPlayed), 60u);
    EXPECT_GT(r.meter.get64(app::meter_offset::WinCredits), 0u) << "some streak paid";
    EXPECT_GT(topLevel, 0u);
    EXPECT_EQ(std::uint64_t(r.common.getCredits()),
              r.desk.added - r.meter.get64(app::meter_offset::BetCredits) + r.meter.get64(app::meter_offset::WinCredits))
        << "one credit a medal at rate 7";
}

// The debug setting off, Regent gets no debug page, so its handler (keys, automatic player,
// instant games) never runs; on, it does.
TEST(RegentDebugKeys, NoPageWithoutTheDebugSetting)
{
    struct Context final : app::GameLogicContext {
        bool debug = false;
        std::uint8_t selectedGame() const override { return app::kGameRegent; }
        std::uint32_t coinBonusSlotSetting() const override { return 0; }
        std::int64_t currentTime() const override { return 0; }
        bool debugDriversEnabled() const override { return debug; }
    };
    for (const bool setting : {false, true}) {
        Context context;
        context.debug = setting;
        app::TitleLogicCatalog catalog;
        app::DebugPageHolder holder(context, catalog);
        holder.build();
        EXPECT_EQ(holder.regentPage() != nullptr, setting);
        holder.release();
    }
}

// On the running screen the card debug view reaches the table's card object (the computer
// players' hands face up), and the revolution key finds the background once it exists.
TEST(RegentDebugKeys, LiveScreenReachesTheTableObjects)
{
    ASSERT_TRUE(app::createGameFactories());
    app::setCurrentScreen(0);
    ASSERT_TRUE(app::createScreenManagers(0, nullptr));
    auto* cards = dynamic_cast<app::ObjectRGN_Card*>(app::objectManager()->getOrCreate("ObjectRGN_Card"));
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(app::liveRegentDebugScreen()->hasBackground());
    app::liveRegentDebugScreen()->setCardDebugView(true);
    EXPECT_TRUE(cards->debugView());
    app::liveRegentDebugScreen()->setCardDebugView(false);
    EXPECT_FALSE(cards->debugView());
    ASSERT_NE(app::objectManager()->getOrCreate("ObjectRGN_Background"), nullptr);
    EXPECT_TRUE(app::liveRegentDebugScreen()->hasBackground());
    app::destroyScreenManagers(0);
    app::destroyGameFactories();
}

} // namespace
