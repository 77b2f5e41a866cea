// Zephyr's LAST GAME page over games played by the title's own operations and over damaged entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cabinet/LittleEndian.h"
#include "framework/ErrorTable.h"
#include "framework/GameLogicHolder.h"
#include "framework/SlotLogic.h"
#include "testmenu/tests/PageFixture.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/OPM_ZPR_LastGame.h"
#include "zephyr/ZephyrOperations.h"

namespace {

using namespace app;

struct Zephyr {
    // The cabinet must stay the first member: b and blocks are initialised from it, in the order
    // of declaration.
    TestCabinet cab;
    BackupUserAppli& b = *cab.backup();
    ZephyrBlocks blocks{*b.common(), block<BackupZPR_Common>(TitleBlockCommon), block<BackupZPR_Meter>(TitleBlockMeter),
                        block<BackupZPR_LastGame>(TitleBlockLastGame), block<BackupZPR_Setting>(TitleBlockSetting),
                        nullptr};

    explicit Zephyr(const char* name) : cab(name)
    {
        blocks.common.setRateIndex(7); // a credit is a medal
        // 20 lines at a bet of 5 make the 100 credits per game that the page test expects.
        blocks.common.setLines(20);
        blocks.common.setBet(5);
        blocks.common.setCredits(100000);
    }
    template <class T>
    T& block(BackupTitleBlock k)
    {
        // T must be the class kept at index k. For any other class the cast gives null, and there
        // is no check before the dereference.
        return *dynamic_cast<T*>(b.getBlock(titleBlockIndex(TitleZPR, k)));
    }
    // The tests below change entry 1, the one shown by a page opened with 0.
    std::uint8_t* entry(std::uint32_t i) { return blocks.lastGame.entry(i); }
};

// What the game itself saw of one double-up try.
struct PlayedTry {
    // result is what compareCards() returned; the page test uses it as an index into LOSE, PUSH,
    // WIN.
    std::uint32_t stake, result;
};

// A game with a line win and `tries` double-up tries, played and booked as the title does.
struct PlayedGame {
    std::uint32_t lineWin = 0, finalWin = 0;
    std::vector<PlayedTry> tries;
};

PlayedGame playWinningGame(Zephyr& z, GameLogicZPR& core, std::uint32_t tries, bool half)
{
    PlayedGame g;
    // If 500 games bring no line win, lineWin stays 0 and the tries are still played, so a test
    // that depends on a win has to check it.
    for (int i = 0; i < 500 && g.lineWin == 0; ++i) {
        zephyr_ops::startGame(core, z.blocks, nullptr);
        // The 5 and 20 repeat the bet and lines set in Zephyr's constructor and have to change
        // with them. A game that triggers the bonus counts as no win and is drawn over.
        g.lineWin = core.isBonusTriggered() ? 0 : core.mainLineWin(5, 20);
        if (g.lineWin == 0) {
            // A game without a usable win is still closed with a win of 0 and its meters before
            // the next one starts.
            z.blocks.common.setValue13(0);
            zephyr_ops::recordGameMeters(z.blocks, false, TestCabinet::kNow);
        }
    }
    // Value 13 carries the win through the double-up: it starts as the line win and is read back
    // as the final win after the last try.
    z.blocks.common.setValue13(g.lineWin);
    zephyr_ops::beginDoubleUp(z.blocks);
    for (std::uint32_t t = 0; t < tries; ++t) {
        zephyr_ops::startDoubleUpRound(core, z.blocks, half, nullptr);
        // Picks run 1, 2, 3 and then 1 again, so 0 is never picked.
        const std::uint8_t pick = std::uint8_t(1 + t % 3);
        // settleDoubleUpRound() gets only the core and the blocks, so the pick has to be in the
        // title block before it is called.
        z.blocks.title.data()[zpr_common::DupPick] = pick;
        // Stake and result are noted before the round is settled, as an independent record to hold
        // the page against.
        g.tries.push_back({le::get32(z.blocks.title.data() + zpr_common::DupStake),
                           SlotLogic::compareCards(core.dealerCard(), core.playerCard(pick))});
        zephyr_ops::settleDoubleUpRound(core, z.blocks);
    }
    zephyr_ops::recordDoubleUpMeters(z.blocks);
    zephyr_ops::recordFeatureMeters(core, z.blocks);
    g.finalWin = z.blocks.common.getValue13();
    zephyr_ops::recordGameMeters(z.blocks, false, TestCabinet::kNow);
    return g;
}

std::string number(std::uint64_t v)
{
    char out[32];
    // Right-aligned to ten places, so 5 becomes nine spaces and a 5. A longer number widens the
    // text and is not cut. The cast matches %llu where uint64_t is another type.
    std::snprintf(out, sizeof out, "%10llu", static_cast<unsigned long long>(v));
    return out;
}

TEST(ZephyrLastGame, ShowsTheGameAndTriesAsTheyWerePlayed)
{
    Zephyr z("zpr-lastgame-played");
    GameLogicZPR core(11, 3);
    // Three tries fill three of the four blocks on the second sub-page and leave the last one to
    // show the empty case.
    const PlayedGame g = playWinningGame(z, core, 3, false);
    ASSERT_GT(g.lineWin, 0u);
    HostFixture fx(z.cab);
    OPM_ZPR_LastGame page(z.cab, 0);
    page.onEnter();
    EXPECT_EQ(page.titleText(), "LAST GAME 1/2");
    EXPECT_EQ(page.subPageCount(), 2u);
    EXPECT_EQ(z.cab.guidePattern, 3u);
    EXPECT_EQ(page.rowLabel(10), "WIN");
    EXPECT_EQ(page.rowValue(10), number(g.lineWin));
    EXPECT_EQ(page.rowValue(2), number(20));
    EXPECT_EQ(page.rowValue(3), number(5));
    for (std::uint32_t r = 5; r <= 9; ++r)
        EXPECT_EQ(page.rowValue(r), "         -");
    EXPECT_EQ(page.valueOf("TRY COUNT"), number(3));
    EXPECT_EQ(page.rowValue(14), number(g.lineWin)); // the stake brought in
    EXPECT_EQ(page.rowValue(15), number(g.finalWin));
    // 20 lines times a bet of 5.
    EXPECT_EQ(page.rowValue(19), number(100));
    EXPECT_EQ(page.rowValue(20), number(g.finalWin));
    EXPECT_EQ(page.rowValue(18), "       1:1");
    EXPECT_EQ(page.rowColour(1), opm_color::kWhite);

    page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.titleText(), "LAST GAME 2/2");
    // Indexed by the comparison result. WIN carries a trailing blank that makes it as wide as the
    // others.
    const char* results[3] = {"LOSE", "PUSH", "WIN "};
    for (std::uint32_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        // A try takes seven rows, so block b starts at row 7 * b: 0, 7, 14 and 21.
        EXPECT_EQ(page.rowLabel(7 * b), "DOUBLE UP GAME " + std::to_string(b + 1) + "/3");
        EXPECT_EQ(page.rowValue(7 * b + 1), number(b + 1));
        EXPECT_EQ(page.rowValue(7 * b + 2), "DOUBLE UP");
        // Only the first ten characters hold the stake, so the rest of the row is cut off before
        // comparing.
        EXPECT_EQ(page.rowValue(7 * b + 3).substr(0, 10), number(g.tries[b].stake));
        EXPECT_NE(page.rowValue(7 * b + 4).find(std::string("RESULT= ") + results[g.tries[b].result]), std::string::npos)
            << page.rowValue(7 * b + 4);
    }
    EXPECT_EQ(page.rowValue(22), "NO DATA"); // block 3: no fourth try
    EXPECT_EQ(page.rowColour(21), opm_color::kGrey);
    // Next on the last sub-page wraps round to the first.
    page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.subPage(), 0u);
    EXPECT_FALSE(z.cab.errors()->isTestActive(ErrorBackupDataBad));
}

// The page replays a stored game on a core of its own: the game in play keeps its reels
// while the page is shown and after it is left.
TEST(ZephyrLastGame, NeverTouchesTheCoreOfTheGameInPlay)
{
    Zephyr z("zpr-lastgame-live");
    struct Context : GameLogicContext {
        uint8_t selectedGame() const override { return 0; }
        uint32_t coinBonusSlotSetting() const override { return 0; }
        int64_t currentTime() const override { return 4242; }
    } context;
    TitleLogicCatalog catalog = standInTitleCatalog();
    catalog.titles[kGameZephyr] = zephyrLogicHooks();
    GameLogicHolder holder(context, catalog);
    holder.screen = 0;
    ASSERT_TRUE(holder.build());
    auto& live = *static_cast<GameLogicZPR*>(holder.getTitleCore());
    {
        // The stored game comes from a second core with another first argument, so a replay on the
        // live core would very likely change the cells compared below.
        GameLogicZPR other(5, 3);
        playWinningGame(z, other, 2, true);
    }
    // The game in play: drawn, its double-up try under way.
    live.mainSpin();
    live.doubleUpSpin();
    // Takes a copy of the fifteen main cells and of cells 5 to 8 of the double-up slot, so later
    // calls can be compared with the first.
    auto window = [&] {
        std::vector<std::uint32_t> cells;
        for (std::int32_t c = 0; c < 15; ++c)
            cells.push_back(live.mainSlot().cellSymbol(c));
        for (std::int32_t c = 5; c < 9; ++c)
            cells.push_back(live.doubleUpSlot().cellSymbol(c));
        return cells;
    };
    const std::vector<std::uint32_t> before = window();
    HostFixture fx(z.cab);
    OPM_ZPR_LastGame page(z.cab, 0);
    page.onEnter();
    EXPECT_EQ(window(), before);
    // The second sub-page shows the double-up tries, so turning to it checks the double-up slot as
    // well as the main reels.
    page.onTick(HostFixture::kNext);
    EXPECT_EQ(window(), before);
    page.onExit();
    EXPECT_EQ(window(), before);
    holder.release();
}

TEST(ZephyrLastGame, SubPagesFollowTheTryCountAndKeepTheEightNewest)
{
    Zephyr z("zpr-lastgame-tries");
    HostFixture fx(z.cab);
    std::uint8_t* e = z.entry(1);
    e[zpr_entry::LineCount] = 20;
    e[zpr_entry::BetPerLine] = 1;
    // Records are stored newest first. A count of 5 writes tries 5, 4, 3, 2, 1; a count of 10
    // fills the eight records with 10 down to 3, and tries 1 and 2 are lost.
    auto writeTries = [&](std::uint32_t count) {
        // Wipes all eight records first, so those beyond the new count read as empty and not as
        // tries of the previous case.
        std::memset(e + zpr_entry::DoubleUp, 0, 8 * double_up_try::kSize);
        for (std::uint32_t t = 0; t < 8 && t < count; ++t) {
            std::uint8_t* r = e + zpr_entry::DoubleUp + double_up_try::kSize * t;
            le::put16(r + double_up_try::TryNumber, std::uint16_t(count - t));
            r[double_up_try::Pick] = 2;
        }
    };
    struct Case {
        std::uint32_t tries, pages, pattern;
    };
    // One page for the game plus one for every four kept tries, rounded up: 5 tries give 1 + 2 =
    // 3, and 10 keep only 8 and also give 3. The pattern is 1 for a single page and 3 otherwise.
    for (const Case c : {Case{0, 1, 1}, Case{1, 2, 3}, Case{4, 2, 3}, Case{5, 3, 3}, Case{10, 3, 3}}) {
        SCOPED_TRACE(c.tries);
        writeTries(c.tries);
        OPM_ZPR_LastGame page(z.cab, 0);
        page.onEnter();
        EXPECT_EQ(page.subPageCount(), c.pages);
        EXPECT_EQ(z.cab.guidePattern, c.pattern);
        EXPECT_EQ(page.valueOf("TRY COUNT"), c.tries == 0 ? "NO DATA" : number(c.tries));
        if (c.tries == 0) {
            // With a single sub-page, Next has nowhere to go and the page stays at 0.
            page.onTick(HostFixture::kNext);
            EXPECT_EQ(page.subPage(), 0u);
            continue;
        }
        page.onTick(HostFixture::kNext);
        if (c.tries == 5) {
            page.onTick(HostFixture::kNext);
            // Four tries fit on a sub-page, so the fifth stands alone at the top of the third.
            EXPECT_EQ(page.rowValue(1), number(5));
            for (std::uint32_t b = 1; b < 4; ++b)
                EXPECT_EQ(page.rowValue(7 * b + 1), "NO DATA");
        }
        if (c.tries == 10) {
            EXPECT_EQ(page.rowLabel(0), "DOUBLE UP GAME 1/8");
            // The label counts the kept tries while this row gives the number as played: the
            // oldest one kept of ten is try 3.
            EXPECT_EQ(page.rowValue(1), number(3));
            page.onTick(HostFixture::kNext);
            EXPECT_EQ(page.rowLabel(21), "DOUBLE UP GAME 8/8");
            EXPECT_EQ(page.rowValue(22), number(10));
        }
    }
    EXPECT_FALSE(z.cab.errors()->isTestActive(ErrorBackupDataBad));
}

// Stored numbers that pick a card or a line are held to their tables; a record outside them
// shows NO DATA and raises the backup fault, the rest of the page still shows.
TEST(ZephyrLastGame, AStoredPickOrLineCountOutsideItsTableShowsNoDataAndRaisesTheBackupFault)
{
    {
        Zephyr z("zpr-lastgame-pick");
        HostFixture fx(z.cab);
        GameLogicZPR core(3, 3);
        playWinningGame(z, core, 2, false);
        // Record 0 is the newest try, but the page lists the oldest first, so the damage appears
        // in the second block, at row 7 + 1 = 8.
        z.entry(1)[zpr_entry::DoubleUp + double_up_try::Pick] = 200; // the newest try, played second
        OPM_ZPR_LastGame page(z.cab, 0);
        page.onEnter();
        // Entering shows only the game's own sub-page. The bad pick is met, and the fault raised,
        // when the sub-page with the tries is opened.
        EXPECT_FALSE(z.cab.errors()->isTestActive(ErrorBackupDataBad));
        page.onTick(HostFixture::kNext);
        EXPECT_EQ(page.rowValue(1), number(1));
        EXPECT_EQ(page.rowValue(8), "NO DATA");
        EXPECT_EQ(page.rowColour(8), opm_color::kGrey);
        EXPECT_TRUE(z.cab.errors()->isTestActive(ErrorBackupDataBad));
    }
    Zephyr z("zpr-lastgame-lines");
    HostFixture fx(z.cab);
    z.entry(1)[zpr_entry::LineCount] = 77;
    // A valid bet leaves the line count as the only bad number in the entry.
    z.entry(1)[zpr_entry::BetPerLine] = 1;
    OPM_ZPR_LastGame page(z.cab, 0);
    page.onEnter();
    EXPECT_EQ(page.rowValue(1), "NO DATA");
    EXPECT_EQ(page.rowValue(18), "NO DATA");
    EXPECT_TRUE(z.cab.errors()->isTestActive(ErrorBackupDataBad));
}

} // namespace
