// Game-logic and debug-page holders over stand-in and recording title cores.
#include "framework/GameLogicHolder.h"

#include <gtest/gtest.h>

#include "framework/DebugPageHolder.h"
#include "framework/GameLogicCommon.h"
#include "framework/Rand.h"
#include "framework/Random.h"
#include "framework/SlotLogic.h"

namespace {

// Plain fields stand behind the virtual getters, so a test can change a setting between two calls
// on the same holder or core and see whether it is read again.
struct FakeContext : app::GameLogicContext {
    uint8_t game = 0;
    uint32_t bonusSetting = 0;
    int64_t now = 0x100000000LL + 1234;  // only the low 32 bits seed
    uint8_t selectedGame() const override { return game; }
    uint32_t coinBonusSlotSetting() const override { return bonusSetting; }
    int64_t currentTime() const override { return now; }
    bool debug = true;
    bool debugDriversEnabled() const override { return debug; }
};

// Counts live cores so the tests can see creation and deletion.
struct CountedCore : app::TitleGameCore {
    // Shared by all tests in the program, so every holder has to bring it back to 0. A core left
    // alive by one test would break the exact counts of the next.
    static inline int live = 0;
    app::Random rng;
    explicit CountedCore(const app::GameLogicContext& c) : rng(app::timeSeed(c)) { ++live; }
    ~CountedCore() override { --live; }
    app::Random& random() override { return rng; }
};

app::TitleGameCore* createCounted(const app::GameLogicContext& c)
{
    return new CountedCore(c);
}

// Every title gets the same hook, so the core's type says nothing about the selection. The tests
// tell the titles apart by which getTitleCore(title) answers with a core.
app::TitleLogicCatalog countedCatalog()
{
    app::TitleLogicCatalog catalog;
    for (auto& hooks : catalog.titles)
        hooks.createCore = &createCounted;
    return catalog;
}

TEST(GameLogicHolder, BuildsOnlyTheSelectedTitleAndFallsBackToZephyr)
{
    const app::TitleLogicCatalog catalog = countedCatalog();
    // Selections 0 to 4 each build their own title; 5 is the first value past the last title and
    // 255 the largest a uint8_t holds, and both build Zephyr.
    const struct {
        uint8_t selected;
        app::GameTitle built;
    } cases[] = {{0, app::kGameZephyr},  {1, app::kGameNocturne}, {2, app::kGameMosaicDePico},
                 {3, app::kGameRegent},  {4, app::kGameDecaPoker}, {5, app::kGameZephyr},
                 {255, app::kGameZephyr}};
    for (const auto& c : cases) {
        FakeContext context;
        context.game = c.selected;
        app::GameLogicHolder holder(context, catalog);
        // The constructor builds nothing; the cores exist only between build and release.
        EXPECT_EQ(holder.getTitleCore(), nullptr);
        EXPECT_TRUE(holder.build());
        // title() reports the raw selection, not the fallback. With 255 selected it answers 255
        // while the core that was built is Zephyr's.
        EXPECT_EQ(holder.title(), c.selected);
        for (int t = 0; t < app::kGameTitleCount; ++t) {
            const auto title = static_cast<app::GameTitle>(t);
            EXPECT_EQ(holder.getTitleCore(title) != nullptr, title == c.built) << int(c.selected) << " " << t;
        }
        // Without an argument getTitleCore gives the one core that was built, which for selection
        // 5 is the Zephyr core.
        EXPECT_EQ(holder.getTitleCore(), holder.getTitleCore(c.built));
        ASSERT_NE(holder.getCommonCore(), nullptr);
        EXPECT_EQ(CountedCore::live, 1);
        EXPECT_TRUE(holder.release());
        EXPECT_EQ(CountedCore::live, 0);
        EXPECT_EQ(holder.getCommonCore(), nullptr);
        EXPECT_EQ(holder.getTitleCore(), nullptr);
    }
}

TEST(GameLogicHolder, RebuildReleasesPreviousCores)
{
    const app::TitleLogicCatalog catalog = countedCatalog();
    FakeContext context;
    {
        app::GameLogicHolder holder(context, catalog);
        holder.build();
        // The holder reads the context at each build, so the second one sees title 3. The Zephyr
        // core has to go first: live stays at 1 and only Regent answers.
        context.game = 3;
        holder.build();
        EXPECT_EQ(CountedCore::live, 1);
        EXPECT_NE(holder.getTitleCore(app::kGameRegent), nullptr);
        EXPECT_EQ(holder.getTitleCore(app::kGameZephyr), nullptr);
    }
    EXPECT_EQ(CountedCore::live, 0);  // the destructor releases
}

TEST(GameLogicHolder, EachFrameDrawsOnceFromTitleAndCommonGenerators)
{
    FakeContext context;
    context.game = 7;  // plays Zephyr
    const app::TitleLogicCatalog catalog = app::standInTitleCatalog();
    app::GameLogicHolder holder(context, catalog);
    holder.build();
    // Reference generators that are stepped by hand alongside the holder's two. Any extra or
    // missing draw in a frame puts them out of step and fails the final comparisons.
    app::Rand titleRef(1234), commonRef(1234);  // both seeded from the clock's low word
    app::Random& title = holder.getTitleCore()->random();
    app::Random& common = holder.getCommonCore()->getRandom();

    // Forced values and recording see the frame draws like any other.
    const uint32_t forced[] = {42};
    // The armed value serves the title's draw in the first frame, taking forcedArmed from 1 to 0.
    // titleRef is not stepped for that frame, so the last check also shows that a forced draw
    // leaves the title's generator where it was.
    title.armForced(forced, 1);
    common.startRecording();
    holder.update();
    EXPECT_EQ(title.forcedArmed, 0);
    EXPECT_EQ(common.recordCount, 1);
    // The next() inside this check steps commonRef for the first frame, which keeps it level with
    // the common generator before the loop.
    EXPECT_EQ(common.recorded[0], commonRef.next());
    for (int frame = 0; frame < 30; ++frame) {
        holder.update();
        titleRef.next();
        commonRef.next();
    }
    // Title and reference have both made 30 real draws by now, the common pair 31, so the next
    // values must agree.
    EXPECT_EQ(title.next(), titleRef.next());
    EXPECT_EQ(common.next(), commonRef.next());
}

TEST(GameLogicCommon, BonusRecordFollowsSettingAndLoadsOncePerChange)
{
    FakeContext context;
    context.bonusSetting = 3;
    app::GameLogicCommon core(context);
    app::SlotLogic& engine = core.getEngine();
    EXPECT_EQ(core.loadedSetting(), 3u);
    EXPECT_EQ(engine.weightTotal(0), 180u);

    // A load resets the stops: move one and see whether the next call reloads.
    engine.setStop(0, 5);
    // With false the record is loaded only if the setting has changed since the last load; with
    // true it is loaded in any case.
    core.reloadBonusRecord(false);
    EXPECT_EQ(engine.getStop(0), 5);  // unchanged setting: not loaded again
    core.reloadBonusRecord(true);
    EXPECT_EQ(engine.getStop(0), 0);

    context.bonusSetting = 12;  // out of range plays the table of setting 0
    core.reloadBonusRecord(false);
    // loadedSetting keeps the raw 12 rather than the 0 whose table is played. Were 0 stored, 12
    // would look like a change at every call and the stop set below would be reset each time.
    EXPECT_EQ(core.loadedSetting(), 12u);
    EXPECT_EQ(engine.weightTotal(0), 160u);
    engine.setStop(0, 5);
    core.reloadBonusRecord(false);
    EXPECT_EQ(engine.getStop(0), 5);

    for (int i = 0; i < 100; ++i) {
        core.playRound();
        ASSERT_EQ(engine.lineWin(0, 1), 1u);  // setting 0 always pays 1
    }
}

TEST(GameLogicCommon, RoundDrawsOnceFromCommonGenerator)
{
    FakeContext context;
    context.bonusSetting = 9;
    app::GameLogicCommon core(context);
    app::Rand reference(1234);
    for (int i = 0; i < 50; ++i) {
        core.playRound();
        // The same draw the core makes, repeated on the reference: v picks a stop by running
        // weight. With weights 10 and 20, v = 9 gives stop 0 and v = 10 gives stop 1, because the
        // loop moves on while the sum is not above v. The bound 262 has to match the strip's total
        // for setting 9, or the two would draw from different ranges.
        const uint32_t v = reference.nextBelow(262);
        uint32_t sum = 0;
        int32_t stop = 0;
        while ((sum += core.getEngine().strip(0)[stop].weight) <= v)
            ++stop;
        // Checked every round, since a second draw inside playRound would let the reference fall
        // behind from the next round on.
        ASSERT_EQ(core.getEngine().getStop(0), stop);
    }
}

// Each handler counts its calls and also changes a field of the page it is given, so a test sees
// both that it ran and which page it ran on.
struct PageLog {
    static inline int slotCalls = 0, cardCalls = 0;
    static void slot(app::SlotTitleDebugPage& page) { ++slotCalls; page.item += 1; }
    static void card(app::CardTitleDebugPage& page) { ++cardCalls; page.word += 1; }
};

TEST(DebugPageHolder, BuildsTheSelectedPageAndCallsItsHandler)
{
    PageLog::slotCalls = PageLog::cardCalls = 0; // a repeated run starts counting again
    app::TitleLogicCatalog catalog;
    // Titles 0 to 2 have slot pages and 3 and 4 card pages, and the two kinds use separate hooks.
    for (int t = 0; t < 3; ++t)
        catalog.titles[t].updateSlotDebug = &PageLog::slot;
    for (int t = 3; t < 5; ++t)
        catalog.titles[t].updateCardDebug = &PageLog::card;
    FakeContext context;

    // No title has number 9, so the holder falls back to the Zephyr page, as the logic holder does
    // with its core.
    context.game = 9;
    app::DebugPageHolder holder(context, catalog);
    holder.build();
    ASSERT_NE(holder.zephyrPage(), nullptr);
    EXPECT_EQ(holder.zephyrPage()->active, 0);
    EXPECT_EQ(holder.nocturnePage(), nullptr);
    holder.update();
    holder.update();
    EXPECT_EQ(PageLog::slotCalls, 2);
    EXPECT_EQ(holder.zephyrPage()->item, 2);

    context.game = 4;
    holder.build();
    EXPECT_EQ(holder.zephyrPage(), nullptr);
    ASSERT_NE(holder.decaPokerPage(), nullptr);
    // A fresh page starts at 0; the handler has not run on it yet.
    EXPECT_EQ(holder.decaPokerPage()->word, 0u);
    holder.update();
    EXPECT_EQ(PageLog::cardCalls, 1);
    // The slot count stays at 2 because the rebuild dropped the Zephyr page, and only the handler
    // of the page that exists is called.
    EXPECT_EQ(PageLog::slotCalls, 2);
    context.game = 2;
    holder.build();
    EXPECT_NE(holder.mosaicDePicoPage(), nullptr);
    EXPECT_TRUE(holder.release());
    EXPECT_EQ(holder.mosaicDePicoPage(), nullptr);
    holder.update();  // nothing built: no handler runs
    EXPECT_EQ(PageLog::slotCalls, 2);
}

// The debug setting off (or a platform cabinet): no page exists, so no title's keys, drivers or
// automatic players run, and the overlay finds nothing to show.
TEST(DebugPageHolder, BuildsNothingWhileTheDebugSettingIsOff)
{
    PageLog::slotCalls = PageLog::cardCalls = 0;
    app::TitleLogicCatalog catalog;
    for (int t = 0; t < 3; ++t)
        catalog.titles[t].updateSlotDebug = &PageLog::slot;
    for (int t = 3; t < 5; ++t)
        catalog.titles[t].updateCardDebug = &PageLog::card;
    FakeContext context;
    context.debug = false;
    app::DebugPageHolder holder(context, catalog);
    // Goes through every title, since each has its own page pointer that must stay null. The
    // update at the end of each pass would raise a counter if a handler ran without a page.
    for (uint8_t game = 0; game < 5; ++game) {
        context.game = game;
        holder.build();
        EXPECT_EQ(holder.zephyrPage(), nullptr);
        EXPECT_EQ(holder.nocturnePage(), nullptr);
        EXPECT_EQ(holder.mosaicDePicoPage(), nullptr);
        EXPECT_EQ(holder.regentPage(), nullptr);
        EXPECT_EQ(holder.decaPokerPage(), nullptr);
        holder.update();
    }
    EXPECT_EQ(PageLog::slotCalls, 0);
    EXPECT_EQ(PageLog::cardCalls, 0);
}

}  // namespace
