// MosaicDePico's free spins played through their mode on a live backup (what the meter shows, the music's fade), and the double-up choice's win cycle.
#include "../../zephyr/tests/ZephyrTempBackup.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/TitleLogic.h"
#include "framework/tests/KeyPanel.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/MscOperations.h"

namespace {

struct MscContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameMosaicDePico; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 77; }
};

class MosaicDePicoFreeSpinModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::SystemFlags::create()->init();
        app::setCurrentScreen(0);
        app::setModeCabinet(&panel);
        ASSERT_TRUE(backup.open());
        catalog = app::standInTitleCatalog();
        catalog.titles[app::kGameMosaicDePico] = app::mosaicDePicoLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(logicContext, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = static_cast<app::GameLogicMSC*>(holder->getTitleCore());
        ASSERT_NE(core, nullptr);
    }
    void TearDown() override
    {
        if (holder)
            holder->release();
        holder.reset();
        backup.close();
        app::setModeCabinet(nullptr);
        app::SystemFlags::destroy();
    }

    fwtest::KeyPanel panel;
    zephyr_test::TempBackup backup{"msc-free-spins-"};
    MscContext logicContext;
    app::TitleLogicCatalog catalog;
    std::unique_ptr<app::GameLogicHolder> holder;
    app::GameLogicMSC* core = nullptr;
};

// The feature's meter grows with each spin's win up to the feature's total, then counts down to 0 as the
// total moves into the bottom frame.
TEST_F(MosaicDePicoFreeSpinModeTest, TheMeterGrowsToTheFeaturesTotalThenCountsDownToZero)
{
    app::BackupUserAppli* b = backup.context->backup();
    b->common()->setBetMode(1);
    b->common()->setLines(8);
    b->common()->setBet(8);
    core->setBet(8);
    core->applyPresetOutcome(3); // a game whose maracas start the free spins
    ASSERT_TRUE(core->isFeatureTriggered());
    app::ModeMSC_FreeSpinFeature mode;
    mode.load();
    mode.onStart();
    std::vector<std::uint32_t> shown;
    for (int frame = 0; frame < 20000 && mode.lastRequest() == app::SlotMode::Count; ++frame) {
        mode.update();
        panel.triggered.clear();
        if (shown.empty() || shown.back() != mode.winShown())
            shown.push_back(mode.winShown());
    }
    ASSERT_NE(mode.lastRequest(), app::SlotMode::Count) << "the feature ended";
    ASSERT_GT(mode.featureTotal(), 0u) << "the preset's free spins pay";
    const auto top = std::max_element(shown.begin(), shown.end());
    EXPECT_EQ(*top, mode.featureTotal());
    for (auto i = shown.begin() + 1; i <= top; ++i)
        EXPECT_GE(*i, *(i - 1)) << "rising, step " << (i - shown.begin());
    for (auto i = top + 1; i < shown.end(); ++i)
        EXPECT_LT(*i, *(i - 1)) << "the transfer, step " << (i - shown.begin());
    EXPECT_GT(shown.end() - top, 2) << "the transfer is counted, not jumped";
    EXPECT_EQ(shown.back(), 0u);
}

// The feature music's fade over 15 frames: down to 0.3 or 0.1 of its volume, and back up from
// there; each frame's factor from the frame's share of the fade.
TEST(MosaicDePicoMusicFade, DucksAndRecoversOverFifteenFrames)
{
    struct Case {
        float target;
        std::uint32_t frame;
        float factor;
    };
    const Case cases[] = {
        {-0.7f, 0, 1.0f},  {-0.7f, 15, 0.3f}, {-0.9f, 15, 0.1f}, {-0.9f, 5, 0.7f},
        {0.7f, 0, 0.3f},   {0.7f, 15, 1.0f},  {0.9f, 0, 0.1f},   {0.9f, 10, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " at " + std::to_string(c.frame));
        EXPECT_NEAR(app::msc_ops::musicFadeFactor(c.target, c.frame, 15), c.factor, 1e-5f);
    }
}

// The double-up choice's presentation, 90 frames a show: the groups of the hit list in turn, the
// line wins, then the groups again; a win of groups alone shows them in turn, one of lines alone
// shows them once as it starts.
TEST(MosaicDePicoChoiceCycle, GroupsThenLinesNinetyFramesEach)
{
    using Show = app::msc_ops::ChoiceWinCycle::Show;
    struct Case {
        const char* name;
        std::uint32_t listed;
        bool lines, linesAtOnce;
        std::vector<std::string> shows; // every 90th frame from the start: "g<entry>" or "lines"
    };
    const Case cases[] = {
        {"two groups and lines", 2, true, false, {"g0", "g1", "lines", "g0", "g1", "lines"}},
        {"two groups alone", 2, false, false, {"g0", "g1", "g0", "g1", "g0", "g1"}},
        {"one group and lines", 1, true, false, {"g0", "lines", "g0", "lines", "g0", "lines"}},
        {"lines alone", 0, true, true, {}},
        {"nothing", 0, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::msc_ops::ChoiceWinCycle cycle;
        EXPECT_EQ(cycle.start(c.listed, c.lines), c.linesAtOnce);
        std::vector<std::string> shows;
        for (std::uint32_t frame = 0; frame < 6 * 90; ++frame) {
            std::uint32_t entry = 99;
            const Show show = cycle.step(c.listed, entry);
            if (show == Show::None)
                continue;
            EXPECT_EQ(frame % 90, 0u) << "a show lasts 90 frames";
            shows.push_back(show == Show::Lines ? "lines" : "g" + std::to_string(entry));
        }
        EXPECT_EQ(shows, c.shows);
    }
}

} // namespace
