// Nocturne's win hooks over the live reel window: the bonus trigger's effect on the reels.
#include "../../zephyr/tests/ZephyrScreenFixture.h"
#include "../../zephyr/tests/ZephyrTempBackup.h"

#include <memory>

#include <gtest/gtest.h>

#include "GameLib/MicaHandle.h"
#include "framework/Factory.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/TitleLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneSlotTitle.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/SlotDataNocturne.h"

namespace {

// Builds Nocturne's real logic on a temporary backup, places reel stops that trigger the bonus,
// runs the win hook and reads how far each cell's picture has played. This context gives the logic
// fixed answers, with Nocturne as the selected game. The title object is handed neither the core
// nor the symbols: it finds both through shared state, so the managers and the holder must be up
// before it refreshes its objects.
struct NctContext final : app::GameLogicContext {
    std::uint8_t selectedGame() const override { return app::kGameNocturne; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 77; }
};

class NocturneSlotTitleWinsTest : public zephyr_test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(backup.open());
        ASSERT_TRUE(app::createGameFactories());
        ASSERT_TRUE(app::createScreenManagers(0, nullptr));
        app::setCurrentScreen(0);
        catalog = app::standInTitleCatalog();
        catalog.titles[app::kGameNocturne] = app::nocturneLogicHooks();
        holder = std::make_unique<app::GameLogicHolder>(logicContext, catalog);
        holder->screen = 0;
        ASSERT_TRUE(holder->build());
        core = static_cast<app::GameLogicNCT*>(holder->getTitleCore());
        ASSERT_NE(core, nullptr);
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/Main.mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(files.addSet(text.str()));
    }
    void TearDown() override
    {
        // The holder is still null when SetUp was skipped or stopped early. It is released before
        // the managers and factories it was built on, the reverse of SetUp.
        if (holder)
            holder->release();
        holder.reset();
        app::destroyScreenManagers(0);
        app::destroyGameFactories();
        DisplayTest::TearDown();
    }

    zephyr_test::TempBackup backup{"nocturne_slot_wins_"};
    // The holder is constructed from this context and the catalog, so both are declared ahead of
    // it and are destroyed after it.
    NctContext logicContext;
    app::TitleLogicCatalog catalog;
    std::unique_ptr<app::GameLogicHolder> holder;
    app::GameLogicNCT* core = nullptr;
};

// When the bonus triggers, the win presentation gives way to the bonus symbols: each bonus cell's
// picture plays (and goes on looping), every other cell stays still.
TEST_F(NocturneSlotTitleWinsTest, TheBonusTriggerPlaysEachBonusCellAndNoOther)
{
    // The bonus symbol in the top row of reel 1 and the middle row of reels 2 to 5.
    app::SlotLogic& main = core->mainSlot();
    std::uint8_t stops[5];
    for (std::int32_t r = 0; r < 5; ++r) {
        // Gives cell 0 for reel 0 and cells 6 to 9 for the others. A negative result must be
        // caught before the cast, which would turn -1 into stop 255.
        const std::int32_t stop = main.findStopForSymbol((r == 0 ? 0 : 5) + r, app::nocturne::kBonus, 0);
        ASSERT_GE(stop, 0) << "reel " << r;
        stops[r] = std::uint8_t(stop);
    }
    core->placeMainStops(stops);
    ASSERT_TRUE(core->isBonusTriggered(5));

    // Taken from the object manager and not built locally, because the title looks its objects up
    // there; the assertion on slotSymbol() confirms that both hold the same one.
    auto* symbols = dynamic_cast<app::ObjectNCT_SlotSymbol*>(app::objectManager()->getOrCreate("ObjectNCT_SlotSymbol"));
    ASSERT_NE(symbols, nullptr);
    start(*symbols);
    symbols->buildReels(main);
    app::NocturneSlotTitle title;
    title.refreshObjects();
    ASSERT_EQ(app::NocturneSlotTitle::core(), core);
    ASSERT_EQ(title.objects().slotSymbol(), symbols);
    frames(*symbols, 3);

    title.startFeatureEffect();
    frames(*symbols, 40); // past the pictures' one pass: a looping one plays on
    int bonusCells = 0;
    for (std::int32_t cell = 0; cell < 15; ++cell) {
        const std::uint32_t s = main.cellSymbol(cell);
        // The handle belongs to a cell and a symbol together, so it is asked for with the symbol
        // the cell now shows.
        glb::MicaHandle* h = symbols->symbolHandle(cell, std::int32_t(s));
        ASSERT_NE(h, nullptr) << "cell " << cell;
        if (s == app::nocturne::kBonus) {
            ++bonusCells;
            // Both checks are needed: a frame above zero shows that the picture started, and not
            // being at its end after 40 frames shows that it loops.
            EXPECT_GT(h->getFrame(), 0.0f) << "bonus cell " << cell << " plays";
            EXPECT_FALSE(h->isEnd()) << "bonus cell " << cell << " loops";
        } else {
            EXPECT_EQ(h->getFrame(), 0.0f) << "cell " << cell << " (symbol " << s << ") stays still";
        }
    }
    // One bonus symbol per reel is placed by the stops; the other rows may happen to show more.
    EXPECT_GE(bonusCells, 5);
}

} // namespace
