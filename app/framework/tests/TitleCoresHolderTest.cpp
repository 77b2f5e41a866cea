// The game-logic holder builds the three slot titles' real cores with the payout choice and draws one value per frame.
#include "framework/GameLogicHolder.h"

#include <gtest/gtest.h>

#include "framework/Random.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "zephyr/GameLogicZPR.h"

namespace {

// Builds the game-logic holder for the slot titles and checks which core and reel set come out of
// a payout choice, and how many random values a frame uses up. The context stands for the machine:
// a test sets game and payout before it makes a holder, and every title is given the same payout
// choice. The context and catalog are declared ahead of the holder, so they outlive it in each
// pass.
struct PayoutContext : app::GameLogicContext {
    uint8_t game = 0;
    uint8_t payout = 3;
    // Does not fit in 32 bits; its low half alone is 777.
    int64_t now = 0x200000000LL + 777;
    uint8_t selectedGame() const override { return game; }
    uint32_t coinBonusSlotSetting() const override { return 0; }
    int64_t currentTime() const override { return now; }
    uint8_t payoutChoice(app::GameTitle) const override { return payout; }
};

app::TitleLogicCatalog slotCatalog()
{
    app::TitleLogicCatalog catalog = app::standInTitleCatalog();
    catalog.titles[app::kGameZephyr] = app::zephyrLogicHooks();
    catalog.titles[app::kGameNocturne] = app::nocturneLogicHooks();
    catalog.titles[app::kGameMosaicDePico] = app::mosaicDePicoLogicHooks();
    return catalog;
}

TEST(TitleCoresHolder, BuildsEachSlotCoreWithItsReelSet)
{
    const app::TitleLogicCatalog catalog = slotCatalog();
    struct Case {
        uint8_t game, payout;
        int32_t set;
    };
    // Payout 9 on game 0 and 200 on game 1 must fall back to set 3, and the unknown game 7 must
    // get the Zephyr core. For game 2 the raw choice is compared and set is not read.
    for (const Case& c : {Case{0, 6, 6}, Case{0, 9, 3}, Case{7, 2, 2}, Case{1, 8, 8}, Case{1, 200, 3}, Case{2, 0, 0}}) {
        PayoutContext context;
        context.game = c.game;
        context.payout = c.payout;
        app::GameLogicHolder holder(context, catalog);
        ASSERT_TRUE(holder.build());
        app::TitleGameCore* core = holder.getTitleCore();
        if (c.game == 1) {
            auto* n = dynamic_cast<app::GameLogicNCT*>(core);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->reelSet(), c.set);
        } else if (c.game == 2) {
            auto* m = dynamic_cast<app::GameLogicMSC*>(core);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->payoutChoice(), c.payout);
        } else {
            auto* z = dynamic_cast<app::GameLogicZPR*>(core);
            ASSERT_NE(z, nullptr);
            EXPECT_EQ(z->reelSet(), c.set);
        }
    }
}

TEST(TitleCoresHolder, EachFrameDrawsOneValueOfTheMainGenerator)
{
    const app::TitleLogicCatalog catalog = slotCatalog();
    for (uint8_t game : {0, 1, 2}) {
        PayoutContext context;
        context.game = game;
        app::GameLogicHolder holder(context, catalog);
        ASSERT_TRUE(holder.build());
        // Same seed as the core: after three frames both generators must give their fourth value,
        // so a draw in build or a second draw in a frame would fail here.
        app::Random reference(app::timeSeed(context));
        for (int frame = 0; frame < 3; ++frame) {
            holder.update();
            reference.next();
        }
        EXPECT_EQ(holder.getTitleCore()->random().next(), reference.next()) << int(game);
        if (game == 2) { // the free-spin generator is left alone
            auto* m = static_cast<app::GameLogicMSC*>(holder.getTitleCore());
            EXPECT_EQ(m->freeSpinRandom().next(), app::Random(app::timeSeed(context)).next());
        }
    }
}

} // namespace
