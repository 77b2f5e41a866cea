// MosaicDePico's pay table, ANY hit list and double-up panels over the title's own sets: what each shows for a result.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include <set>

#include "framework/SlotLogic.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "mosaicdepico/ObjectMSC_DupPayTable.h"
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_PayTable.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"

namespace {

using app::ObjectMSC_HitList;
using app::ObjectMSC_PayTable;

// The tests run each panel object on the title's own picture sets: load the set, start the object,
// hand it values or a game result, advance frames, then read back what it shows. Pay table wins
// come from a real game core whose grid is forced to a known layout, so expected pays are taken
// from the same engine that the panel reads. State changes that need time are polled with a frame
// cap, so a panel that never settles fails its test instead of hanging it.
class MosaicDePicoPanelsTest : public zephyr_test::DisplayTest {
protected:
    void useMscSet(const std::string& name)
    {
        // A file that cannot be opened leaves the text empty, so the first assertion reports it
        // under the set's name.
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/mosaicdepico/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
    // Looks up, for each cell, a stop that brings the wanted symbol, then spins with those stops
    // forced. The result stays in the core for the engine's win queries. Forcing is switched off
    // again so that a later spin on the same core draws normally.
    static void showCells(app::GameLogicMSC& core, const std::uint32_t (&cells)[9])
    {
        app::SlotLogic& e = core.mainEngine();
        for (int c = 0; c < 9; ++c)
            e.setForcedStop(c, e.findStopForSymbol(c, cells[c], 0));
        e.setStopForced(true);
        core.mainSpin();
        e.setStopForced(false);
    }
};

TEST_F(MosaicDePicoPanelsTest, ThePayTableShowsEveryPayTimesTheBetAndHidesTheCountsAGroupDoesNotPay)
{
    useMscSet("ue_gamen");
    app::GameLogicMSC core(3, 3);
    const app::SlotLogic& e = core.mainEngine();
    ObjectMSC_PayTable table;
    start(table);
    // Bet 0 makes all pays zero and so hides them; the 16 after it proves that hidden numbers come
    // back.
    for (const std::uint32_t bet : {8u, 80u, 0u, 16u}) {
        table.setPayValues(e, bet);
        frames(table);
        for (std::uint32_t n = 0; n < ObjectMSC_PayTable::kAnyPays; ++n) {
            // The table is read in rows of seven: the row gives the count, from 9 downwards, and
            // the column gives the group, from 6 down to 0. So n = 6 is group 0 with nine cells,
            // and n = 7 is group 6 with eight.
            const std::uint32_t pay = e.scatterPay(std::int32_t(6 - n % 7), std::int32_t(9 - n / 7)) * bet;
            EXPECT_EQ(table.anyPay(n)->shownValue(), pay) << n << " at " << bet;
            EXPECT_EQ(table.anyPay(n)->isVisible(), pay != 0) << n << " at " << bet;
        }
        for (std::uint32_t j = 0; j < ObjectMSC_PayTable::kLinePays; ++j)
            EXPECT_EQ(table.linePay(j)->shownValue(), e.payRowValue(std::int32_t(j)) * bet) << j;
    }
    // H1 nine times pays 1250 a unit: 100000 at MAX BET, all of it on the table.
    table.setPayValues(e, 80);
    frames(table);
    EXPECT_EQ(table.anyPay(6)->shownValue(), 100000u);
}

TEST_F(MosaicDePicoPanelsTest, ThePayTableLightsTheGameWinsAndDimsTheRest)
{
    useMscSet("ue_gamen");
    app::GameLogicMSC core(1, 3);
    // H1 across the top row and on the middle left: line 1 (pay row 1) and ANY H1 with four cells.
    showCells(core, {7, 7, 7, 7, 0, 0, 0, 0, 0});
    const app::SlotLogic& e = core.mainEngine();
    // Checks the forced layout itself first, so a failure further down points at the panel and not
    // at the grid.
    ASSERT_NE(e.scatterWin(0, 1), 0u);
    ASSERT_EQ(e.scatterCount(0), 4);
    ObjectMSC_PayTable table;
    start(table);
    table.setPayValues(e, 8);
    table.showWins(e, 8);
    frames(table, 2);
    EXPECT_EQ(table.groupRowState(0), ObjectMSC_PayTable::Lit);
    // The five remaining cells hold symbol 0, which belongs to no group, so groups 1 to 6 have
    // nothing to light.
    for (std::uint32_t g = 1; g < 7; ++g)
        EXPECT_EQ(table.groupRowState(g), ObjectMSC_PayTable::NotHit) << g;
    // Count 4 is row 5; its pay for H1 is pay 7 x 5 + 6.
    for (std::uint32_t k = 0; k < 7; ++k)
        EXPECT_EQ(table.countRowState(k), k == 5 ? ObjectMSC_PayTable::Lit : ObjectMSC_PayTable::NotHit) << k;
    EXPECT_EQ(table.popPay(0), 41);
    // One group won, so the second pop slot stays empty, marked by -1.
    EXPECT_EQ(table.popPay(1), -1);
    EXPECT_FALSE(table.isAnyPayDimmed(41));
    EXPECT_TRUE(table.isAnyPayDimmed(0));
    EXPECT_EQ(table.lineRowState(1), ObjectMSC_PayTable::Lit);
    EXPECT_TRUE(table.isLineHit(1));
    EXPECT_TRUE(table.isLinePayDimmed(0));
    EXPECT_FALSE(table.isLinePayDimmed(1));
    EXPECT_EQ(table.backgroundTrack(), 1u);
    // No frame runs between this call and the checks: the group row rests at once, while the line
    // row passes through a closing state first.
    table.endWinDisplay();
    EXPECT_EQ(table.lineRowState(1), ObjectMSC_PayTable::Closing);
    EXPECT_EQ(table.groupRowState(0), ObjectMSC_PayTable::Rest);
    // Ending the display is not enough to clear it; the reset drops the popped pay, the dimming
    // and the win background.
    table.resetDisplay();
    EXPECT_EQ(table.popPay(0), -1);
    EXPECT_FALSE(table.isAnyPayDimmed(0));
    EXPECT_EQ(table.backgroundTrack(), 0u);
}

TEST_F(MosaicDePicoPanelsTest, TheHitListCountsUpEachGroupInTheOrderItAppeared)
{
    useMscSet("ANY_WIN_Indicator");
    for (const auto& [symbol, group] : {std::pair{0, -1}, {1, 6}, {5, 2}, {7, 0}, {8, -1}, {9, -1}})
        EXPECT_EQ(ObjectMSC_HitList::groupOfSymbol(symbol), group) << symbol;
    ObjectMSC_HitList list;
    start(list);
    EXPECT_EQ(frames(list), 0) << "nothing listed draws nothing";
    // Row 3 is added before row 0 to show that the list follows arrival and not row number.
    list.countUpRow(3, 4);
    list.countUpRow(0, 3);
    ASSERT_EQ(list.listedCount(), 2u);
    EXPECT_EQ(list.listedRow(0), 3u);
    EXPECT_EQ(list.listedRow(1), 0u);
    // A position past the end reads 0, which is also a real row, so only listedCount tells the two
    // apart.
    EXPECT_EQ(list.listedRow(7), 0u);
    EXPECT_EQ(list.labelBank(3), 0u) << "a new row comes up";
    EXPECT_EQ(list.appearanceTrack(3), 1);
    EXPECT_GT(frames(list), 0);
    // Counting up: the appearance and the effect follow the count.
    struct Step {
        std::uint32_t count;
        std::int32_t appearance, effect;
    };
    // The effect is the count less 5, while the appearance moves up only at 7 and at 9.
    for (const Step s : {Step{5, 1, 0}, {6, 1, 1}, {7, 2, 2}, {8, 2, 3}, {9, 3, 4}}) {
        list.countUpRow(3, s.count);
        EXPECT_EQ(list.rowCount(3), s.count);
        EXPECT_EQ(list.appearanceTrack(3), s.appearance) << s.count;
        EXPECT_EQ(list.playingEffect(3), s.effect) << s.count;
        EXPECT_EQ(list.shownCount(3), s.count);
        EXPECT_EQ(list.labelBank(3), 3u) << "a listed row counts up";
    }
    EXPECT_EQ(list.listedCount(), 2u) << "a listed group keeps its place";
    list.countUpRow(7, 5);
    // Row 2 is valid but not yet listed, so accepting a count of 2 or 10 would raise the listed
    // count to 3.
    list.countUpRow(2, 2);
    list.countUpRow(2, 10);
    EXPECT_EQ(list.listedCount(), 2u) << "a group or count outside the list is ignored";
    list.clearList();
    EXPECT_EQ(list.listedCount(), 0u);
    EXPECT_EQ(frames(list), 0);
    // A game's counts redrawn at rest: listed and shown without an effect.
    list.setRowCount(5, 6);
    frames(list);
    EXPECT_EQ(list.listedCount(), 1u);
    EXPECT_EQ(list.shownCount(5), 6u);
    EXPECT_EQ(list.labelBank(5), 1u);
    EXPECT_EQ(list.playingEffect(5), -1);
}

TEST_F(MosaicDePicoPanelsTest, TheDoubleUpPanelsShowTheirValuesAndSettleByThemselves)
{
    useMscSet("double_up");
    app::ObjectMSC_DupTopFrame top;
    start(top);
    app::ObjectMSC_DupPayTable odds;
    start(odds);
    top.openTopFrame();
    for (std::uint32_t k = 0; k < 5; ++k)
        top.setPanelValue(k, 100 + k);
    int n = 0;
    while (top.panelBank(0) == 0 && n++ < 60)
        frames(top);
    EXPECT_EQ(top.panelBank(0), 1) << "an opened panel rests by itself";
    for (std::uint32_t k = 0; k < 4; ++k)
        EXPECT_EQ(top.panelNumber(k)->shownValue(), 100 + k);
    // Five values were set but there are four panels: the fifth has no number object, and setting
    // it must not disturb the others.
    EXPECT_EQ(top.panelNumber(4), nullptr);
    // Index 4 is past the last panel, so this call must change nothing; panel 3 is still at rest
    // below.
    top.highlightPanel(4);
    top.highlightPanel(2);
    EXPECT_EQ(top.panelBank(2), 2);
    EXPECT_EQ(top.panelBank(3), 1);
    // The title announces the dealer's symbol once, then loops it.
    top.showDupSymbol(7);
    EXPECT_EQ(top.titleBank(), 3u);
    n = 0;
    while (top.titleBank() == 3u && n++ < 60)
        frames(top);
    EXPECT_EQ(top.titleBank(), 13u);

    odds.openOdds();
    for (std::uint32_t k = 0; k < 9; ++k)
        odds.setOddsValue(k, 10 * k);
    EXPECT_TRUE(odds.isSliding());
    n = 0;
    while (odds.titleBank() == 0 && n++ < 60)
        frames(odds);
    EXPECT_FALSE(odds.isSliding());
    EXPECT_EQ(odds.oddsBank(), 1u);
    int looped = 0;
    // The counter goes up only while the bank is still 1, so on leaving it equals the frames the
    // title spent there.
    while (odds.titleBank() == 1 && looped++ < 60)
        frames(odds);
    EXPECT_EQ(looped, int(app::ObjectMSC_DupPayTable::kTitleFrames));
    EXPECT_EQ(odds.titleBank(), 2);
    for (std::uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(odds.oddsNumber(k)->shownValue(), 10 * k);
    odds.showOddsHit(3);
    EXPECT_EQ(odds.oddsBank(), 5u);
    odds.closeOdds();
    n = 0;
    // The table stays visible while it closes, so it is polled until it has gone.
    while (odds.isOddsVisible() && n++ < 60)
        frames(odds);
    EXPECT_FALSE(odds.isOddsVisible());
}

TEST_F(MosaicDePicoPanelsTest, TheDoubleUpReelsRespinOntoTheDrawnStops)
{
    useMscSet("main");
    app::GameLogicMSC core(11, 3);
    app::ObjectMSC_SlotSymbol symbols;
    start(symbols);
    const app::SlotLogic& dup = core.doubleUpEngine();
    // Repeated on the same object, so anything left over from the previous round would show up as
    // a wrong symbol.
    for (int round = 0; round < 3; ++round) {
        core.doubleUpSpin();
        symbols.setupReels(dup);
        symbols.setDoubleUpLayout(true);
        symbols.startAllReels();
        frames(symbols, 10);
        // All nine reels are stopped, the dealer's cell 4 first, although this layout draws just
        // four of them.
        for (const int r : {4, 0, 1, 2, 3, 5, 6, 7, 8})
            symbols.stopReel(dup, r);
        int n = 0;
        while (!symbols.areAllReelsIdle() && n++ < 200)
            frames(symbols);
        // One more frame, so that the cells read below were drawn with the reels at rest.
        frames(symbols);
        std::set<int> cells;
        for (const auto& d : symbols.lastDrawn()) {
            cells.insert(d.cell);
            EXPECT_EQ(std::uint32_t(d.symbol), dup.cellSymbol(d.cell)) << "round " << round << " cell " << d.cell;
        }
        // Comparing whole sets catches a missing cell as well as an extra one.
        EXPECT_EQ(cells, (std::set<int>{4, 6, 7, 8}));
        EXPECT_EQ(core.dealerCard(), dup.cellSymbol(4));
    }
}

} // namespace
