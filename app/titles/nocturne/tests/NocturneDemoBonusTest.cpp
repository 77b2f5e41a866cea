// Nocturne's modes and title over live objects of the screen's table: the attract bonus's 12 Balette values,
// the cabinet objects the title reaches.
#include "../../zephyr/tests/BetKeyFlashes.h"
#include "../../zephyr/tests/ZephyrScreenFixture.h"
#include "../../zephyr/tests/ZephyrTempBackup.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinet/BackupUserAppli.h"
#include "framework/Factory.h"
#include "framework/GameObjectManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/tests/KeyPanel.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "GameLib/MicaHandle.h"
#include "nocturne/NocturneModes.h"
#include "nocturne/NocturneSlotTitle.h"
#include "nocturne/ObjectNCT_Bonus12Balette.h"

namespace {

// Runs Nocturne's demonstration mode, bet flashes and upper advert against objects held in the
// current screen's object table. SetUp builds the surroundings in order: backup, factories, screen
// managers, current screen, key panel. TearDown takes them down in reverse. A test gets an object
// by name, starts it, drives a mode or the title, and then reads from that same object what the
// player would see.
class NocturneDemoBonusTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // again here before the asserts run.
        if (IsSkipped())
            return;
        ASSERT_TRUE(backup.open());
        ASSERT_TRUE(app::createGameFactories());
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setCurrentScreen(0);
        app::setModeCabinet(&panel);
    }
    void TearDown() override
    {
        // The panel is a member of this fixture, so the global pointer to it is cleared before the
        // fixture is destroyed.
        app::setModeCabinet(nullptr);
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        DisplayTest::TearDown();
    }

    template <class T> T* live(const char* name)
    {
        // The cast gives null when the table's object of that name is of another type. Such an
        // object is not started, and the caller has to assert on the result.
        auto* object = dynamic_cast<T*>(app::objectManager()->getOrCreate(name));
        if (object != nullptr)
            start(*object);
        return object;
    }

    zephyr_test::TempBackup backup{"nocturne_demo_bonus_"};
    fwtest::KeyPanel panel;
};

TEST_F(NocturneDemoBonusTest, TwelveBaletteDemonstrationShowsItsFixedTargets)
{
    std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/Bonus_03.mset");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(files.addSet(text.str()));
    auto* game = dynamic_cast<app::ObjectNCT_Bonus12Balette*>(app::objectManager()->getOrCreate("ObjectNCT_Bonus12Balette"));
    ASSERT_NE(game, nullptr);
    start(*game);
    game->reset();

    // The demonstrations take the three games in turn: run them until 12 Balette's targets show.
    std::vector<std::pair<int, std::uint32_t>> shown; // target and value, in the order they appear
    // Each run uses a new mode object, so the turn among the games must be kept outside it. The
    // run that first shows a target still goes through all its frames, which lets the remaining
    // targets join the list.
    for (int run = 0; run < 3 && shown.empty(); ++run) {
        app::ModeNCT_DemoBonus mode;
        mode.load();
        mode.onStart();
        for (int f = 0; f < 2000; ++f) { // longer than any of the three games
            mode.update();
            // A target is recorded only once, in the first frame its number is visible, so the
            // list keeps the order of appearance. Targets that appear in the same frame go in by
            // index.
            for (int t = 0; t < 12; ++t) {
                bool known = false;
                for (const auto& s : shown)
                    known = known || s.first == t;
                if (known)
                    continue;
                if (game->smallNumber(t)->isVisible())
                    shown.emplace_back(t, game->smallNumber(t)->shownValue());
                else if (game->largeNumber(t)->isVisible())
                    shown.emplace_back(t, game->largeNumber(t)->shownValue());
            }
        }
    }
    ASSERT_EQ(shown.size(), 12u);
    // Four shots: 30, 40, 200 and END on 50.
    const std::pair<int, std::uint32_t> shots[4] = {{5, 30}, {3, 40}, {10, 200}, {8, 50}};
    // Only the first four places are checked for order. The other eight entries are checked by
    // value alone, in the last loop.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown[std::size_t(i)], shots[i]) << "shot " << i;
    EXPECT_EQ(game->largeNumber(8)->shownValue(), 50u) << "END shows its value large";
    const std::uint32_t targets[12] = {15, 100, 200, 40, 30, 30, 60, 50, 50, 75, 200, 200};
    // Twelve entries without a repeated target mean that this loop covers the whole table. Target
    // 10, for example, has to show 200.
    for (const auto& s : shown)
        EXPECT_EQ(s.second, targets[s.first]) << "target " << s.first;
}

TEST_F(NocturneDemoBonusTest, BetButtonsFlashOnTheGameFrame)
{
    auto* frame = live<app::ObjectGameFrame>("ObjectGameFrame");
    ASSERT_NE(frame, nullptr);
    app::NocturneSlotTitle title;
    zephyr_test::expectDirectBetFlashes(title, *frame, [this](app::ObjectGameFrame& f) { frames(f); });
}

// The same flashes from the keys, through the title's own bet reception.
TEST_F(NocturneDemoBonusTest, BetKeysFlashTheirButtonsInBetReception)
{
    auto* frame = live<app::ObjectGameFrame>("ObjectGameFrame");
    ASSERT_NE(frame, nullptr);
    zephyr_test::expectBetKeyFlashes<app::ModeNCT_BetStartRecept>(
        *frame, *backup.context->backup()->common(), panel, [this](app::ObjectGameFrame& f) { frames(f); });
}

TEST_F(NocturneDemoBonusTest, DemonstrationBonusStartsTheUpperAdvert)
{
    auto* up = live<app::ObjectUpAdvertise>("ObjectUpAdvertise");
    ASSERT_NE(up, nullptr);
    // These frames run before the mode exists and prove that the advert's track does not move by
    // itself.
    frames(*up);
    frames(*up);
    ASSERT_EQ(up->demonstration()->getFrame(), 0.0f);
    app::ModeNCT_DemoBonus mode;
    mode.load();
    // The mode is never updated here, so the advert's movement has to come from its start alone.
    mode.onStart();
    frames(*up);
    frames(*up);
    EXPECT_GT(up->demonstration()->getFrame(), 0.0f);
}

} // namespace
