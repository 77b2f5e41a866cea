// Nocturne's LAST GAME page: a scatter win shown as the game paid it, and entries outside the title's bets.
#include <gtest/gtest.h>

#include "cabinet/LittleEndian.h"
#include "framework/ErrorTable.h"
#include "framework/SlotLogic.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/OPM_NCT_LastGame.h"
#include "testmenu/tests/PageFixture.h"

namespace {

using namespace app;

std::uint8_t* entry(TestCabinet& cab, std::uint32_t i)
{
    auto* block = dynamic_cast<BackupTitleLastGame*>(cab.backup()->getBlock(titleBlockIndex(TitleNCT, TitleBlockLastGame)));
    return block->entry(i);
}

std::string number(std::uint64_t v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%10llu", static_cast<unsigned long long>(v));
    return out;
}

// The first stops (of a small search) whose window pays a scatter and no bonus at level 3.
bool findScatter(std::uint8_t stops[5])
{
    GameLogicNCT core(1, 3);
    for (int a = 0; a < 30; ++a)
        for (int b = 0; b < 30; ++b)
            for (int c = 0; c < 30; ++c) {
                const std::uint8_t s[5] = {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c), 0, 0};
                core.restoreMainSpin(s);
                if (core.scatterWin(1) > 0 && !core.isBonusTriggered(3)) {
                    std::copy(s, s + 5, stops);
                    return true;
                }
            }
    return false;
}

// The game pays a scatter on its total bet (bet multiplier x bet per unit); the page shows that
// win, not one re-counted on the bet per unit.
TEST(NocturneLastGame, AScatterWinShowsAsTheGamePaidIt)
{
    TestCabinet cab("nct-lastgame-scatter");
    HostFixture fx(cab);
    std::uint8_t stops[5];
    ASSERT_TRUE(findScatter(stops));
    std::uint8_t* e = entry(cab, 1);
    e[nct_entry::BetLevel] = 3;
    e[nct_entry::BetPerUnit] = 2;
    std::copy(stops, stops + 5, e + nct_entry::MainStops);
    GameLogicNCT paid(9, 3);
    paid.restoreMainSpin(stops);
    const std::uint32_t win = paid.waysWin(3, 2) + paid.scatterWin(9 * 2);
    ASSERT_GT(paid.scatterWin(18), paid.scatterWin(2));
    le::put32(e + nct_entry::Win, win);
    OPM_NCT_LastGame page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.rowLabel(8), "WIN");
    EXPECT_EQ(page.rowValue(8), number(win));
    EXPECT_EQ(page.rowValue(2), number(9)); // REELS BET: the multiplier of level 3
    EXPECT_EQ(page.rowValue(19), number(18));
    for (std::uint32_t r = 5; r <= 7; ++r)
        EXPECT_EQ(page.rowValue(r), "         -");
    EXPECT_EQ(page.rowLabel(5), " SHOTGUN BONUS");
}

TEST(NocturneLastGame, BetMultipliersAndALevelOutsideTheTableShowsNoData)
{
    EXPECT_EQ(OPM_NCT_LastGame::betMultiplier(1), 1u);
    EXPECT_EQ(OPM_NCT_LastGame::betMultiplier(2), 3u);
    EXPECT_EQ(OPM_NCT_LastGame::betMultiplier(3), 9u);
    EXPECT_EQ(OPM_NCT_LastGame::betMultiplier(4), 15u);
    EXPECT_EQ(OPM_NCT_LastGame::betMultiplier(5), 25u);
    TestCabinet cab("nct-lastgame-level");
    HostFixture fx(cab);
    entry(cab, 2)[nct_entry::BetLevel] = 9;
    entry(cab, 2)[nct_entry::BetPerUnit] = 1;
    OPM_NCT_LastGame page(cab, 1);
    page.onEnter();
    EXPECT_EQ(page.titleText(), "PREVIOUS GAME 1 1/1");
    EXPECT_EQ(page.rowValue(1), "NO DATA");
    EXPECT_EQ(page.rowColour(8), opm_color::kGrey);
    EXPECT_TRUE(cab.errors()->isTestActive(ErrorBackupDataBad));
}

} // namespace
