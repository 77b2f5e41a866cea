// The game-logic holder builds the card titles' real cores with their payout choice and draws one value of their generator per frame.
#include "framework/GameLogicHolder.h"

#include <gtest/gtest.h>

#include "decapoker/GameLogicDCP.h"
#include "framework/Random.h"
#include "regent/GameLogicRGN.h"

namespace {

// Builds a GameLogicHolder over a catalog with the two card titles' own hooks and checks the core
// that comes out. Tests set the game and payout fields of CardContext before the holder is built,
// and its fixed clock makes the generator's seed repeatable.
struct CardContext : app::GameLogicContext {
    uint8_t game = 3;
    uint8_t payout = 3;
    int64_t now = 0x300000000LL + 4242;
    uint8_t selectedGame() const override { return game; }
    uint32_t coinBonusSlotSetting() const override { return 0; }
    int64_t currentTime() const override { return now; }
    uint8_t payoutChoice(app::GameTitle) const override { return payout; }
};

app::TitleLogicCatalog cardCatalog()
{
    app::TitleLogicCatalog catalog = app::standInTitleCatalog();
    catalog.titles[app::kGameRegent] = app::regentLogicHooks();
    catalog.titles[app::kGameDecaPoker] = app::decaPokerLogicHooks();
    return catalog;
}

TEST(CardTitleCoresHolder, BuildsEachCardCoreWithItsPayoutChoice)
{
    const app::TitleLogicCatalog catalog = cardCatalog();
    struct Case {
        uint8_t game, payout;
        uint32_t want;
    };
    // A choice the core accepts comes back unchanged; others fall back to the title's own default:
    // 12 becomes 3 for game 3, and 40 becomes 0 for game 4, which still takes 11.
    for (const Case& c : {Case{3, 8, 8}, Case{3, 12, 3}, Case{4, 11, 11}, Case{4, 0, 0}, Case{4, 40, 0}}) {
        CardContext context;
        context.game = c.game;
        context.payout = c.payout;
        app::GameLogicHolder holder(context, catalog);
        ASSERT_TRUE(holder.build());
        if (c.game == 3) {
            // The cast also proves which title's core was built: another type gives null.
            auto* r = dynamic_cast<app::GameLogicRGN*>(holder.getTitleCore());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->payoutChoice(), c.want);
        } else {
            auto* d = dynamic_cast<app::GameLogicDCP*>(holder.getTitleCore());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->payoutLevel(), c.want);
        }
    }
}

TEST(CardTitleCoresHolder, EachFrameDrawsOneValueOfTheCardCoreGenerator)
{
    const app::TitleLogicCatalog catalog = cardCatalog();
    CardContext context;
    context.game = 3;
    app::GameLogicHolder holder(context, catalog);
    ASSERT_TRUE(holder.build());
    // Seeded from the same context, this generator runs in step with the core's. After four frames
    // and four draws the fifth values must agree; one draw too many or too few would shift the
    // sequence.
    app::Random reference(app::timeSeed(context));
    for (int frame = 0; frame < 4; ++frame) {
        holder.update();
        reference.next();
    }
    EXPECT_EQ(holder.getTitleCore()->random().next(), reference.next());
}

} // namespace
