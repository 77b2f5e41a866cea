// Zephyr's bonus feature as it sounds on a real sound player: the won lines' symbols at its end, the jackpot jingle in the demonstration.
#include "../../../media/tests/TitleSoundFixture.h"
#include "ZephyrGameRig.h"

#include <initializer_list>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemContext.h"
#include "framework/SlotLogic.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ZephyrModes.h"
#include "zephyr/ZephyrOperations.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace {

// Zephyr's cue ids.
enum : std::uint32_t { kJackpotJingle = 24, kBurning = 34, kSymbolBell = 35 };

bool lastsAsMusic(const std::string& name) { return name.find("BGM") != std::string::npos; }

// The program's Zephyr core on screen 0 with the backup live and a key panel; no screen objects, so
// the feature runs on its frame counts.
class ZephyrBonusSoundsTest : public soundtest::TitleSoundTest {
protected:
    ZephyrBonusSoundsTest() : TitleSoundTest(0, "ZPR", lastsAsMusic) {}
    void SetUp() override
    {
        TitleSoundTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(rig.start());
        core = rig.core;
    }
    void TearDown() override
    {
        rig.stop();
        TitleSoundTest::TearDown();
    }
    // Runs a mode until it requests another, `each` after every frame; true when it did.
    template <class M, class F> bool run(M& mode, int limit, F each)
    {
        for (int f = 0; f < limit; ++f) {
            mode.update();
            each();
            if (mode.lastRequest() != app::SlotMode::Count)
                return true;
        }
        return false;
    }
    // Main stops (mini-slots at stop 0) whose game triggers the feature and whose 20 lines hit only rows
    // of `wanted` among the rows that sound; false when none is found.
    bool findFeatureGame(std::initializer_list<std::int32_t> wanted, std::initializer_list<std::int32_t> unwanted,
                         std::uint8_t (&stops)[20])
    {
        std::uint32_t seed = 12345u;
        for (int i = 0; i < 400000; ++i) {
            for (int r = 0; r < 5; ++r) {
                seed = seed * 1103515245u + 12345u;
                stops[r] = std::uint8_t((seed >> 16) % 48u);
            }
            for (int k = 5; k < 20; ++k)
                stops[k] = 0;
            app::zephyr_ops::restoreMainSpin(*core, stops);
            if (!core->isBonusTriggered())
                continue;
            bool hit = false, other = false;
            for (std::int32_t l = 0; l < 20; ++l) {
                const std::int32_t row = core->mainSlot().lineWinRow(l);
                for (std::int32_t w : wanted)
                    hit = hit || row == w;
                for (std::int32_t u : unwanted)
                    other = other || row == u;
            }
            if (hit && !other)
                return true;
        }
        return false;
    }

    zephyr_test::GameRig rig{"zephyr-sounds-"};
    app::GameLogicZPR* core = nullptr;
};

// The pay rows that sound when their lines win: sevens and the any-seven rows burn, the bells ring.
const std::initializer_list<std::int32_t> kSevenRows = {0, 2, 9, 11, 18, 20}, kBellRows = {3, 12, 21};

// A feature whose game's lines also won: at its end the won lines' symbols sound, "BURNING" for a
// line of sevens, "SYMBOL_BELL" for a line of bells, and only those.
TEST_F(ZephyrBonusSoundsTest, TheFeaturesEndSoundsTheSymbolsOfTheGamesWonLines)
{
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> rows, others;
        bool burning, bell;
    } cases[] = {
        {"sevens", kSevenRows, kBellRows, true, false},
        {"bells", kBellRows, kSevenRows, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint8_t stops[20];
        ASSERT_TRUE(findFeatureGame(c.rows, c.others, stops));
        app::BackupCommon& common = *rig.backup.context->backup()->common();
        common.setLines(20);
        common.setBet(5);
        common.setValue13(core->mainLineWin(5, 20));
        // The last case's sounds end and free their channels.
        app::stopAllSounds();
        for (int s = 0; s < 10; ++s)
            frame(1000);
        ASSERT_FALSE(isPlaying(kBurning) || isPlaying(kSymbolBell));

        app::ModeZPR_BonusFeature mode;
        ASSERT_TRUE(mode.load());
        mode.onStart();
        bool early = false;
        ASSERT_TRUE(run(mode, 20000, [&] {
            if (mode.lastRequest() == app::SlotMode::Count)
                early = early || isPlaying(kBurning) || isPlaying(kSymbolBell);
        }));
        EXPECT_FALSE(early) << "a symbol sounded before the feature's end";
        EXPECT_EQ(isPlaying(kBurning), c.burning);
        EXPECT_EQ(isPlaying(kSymbolBell), c.bell);
        ASSERT_TRUE(mode.unload());
    }
}

// The demonstration's feature over the first preset (its first mini-slot on the jackpot) sounds the
// jackpot jingle as a played feature does.
TEST_F(ZephyrBonusSoundsTest, TheDemonstrationsJackpotPlaysTheJingle)
{
    std::uint8_t stops[20];
    ASSERT_TRUE(app::zephyr_ops::presetStops(*core, 3, stops));
    app::zephyr_ops::restoreMainSpin(*core, stops);
    ASSERT_TRUE(core->isBonusTriggered());
    bool jackpot = false;
    for (std::int32_t m = 0; m < 5; ++m)
        jackpot = jackpot || core->isMiniJackpot(m);
    ASSERT_TRUE(jackpot) << "the preset's feature wins no jackpot";

    app::ModeZPR_DemoBonusFeature mode;
    ASSERT_TRUE(mode.load());
    mode.onStart();
    bool jingle = false;
    ASSERT_TRUE(run(mode, 20000, [&] { jingle = jingle || isPlaying(kJackpotJingle); }));
    EXPECT_EQ(mode.lastRequest(), app::SlotMode::Logo);
    EXPECT_TRUE(jingle) << "the demonstration's jackpot went silent";
    ASSERT_TRUE(mode.unload());
}

} // namespace
