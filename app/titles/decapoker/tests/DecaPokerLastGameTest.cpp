// Deca poker's LAST GAME page: the ten hands judged as the game judges them, its tries, and a stored choice out of range.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/OPM_DCP_LastGame.h"
#include "framework/ErrorTable.h"
#include "testmenu/tests/PageFixture.h"

namespace {

using namespace app;

std::uint8_t* entry(TestCabinet& cab, std::uint32_t i)
{
    auto* block = dynamic_cast<BackupTitleLastGame*>(cab.backup()->getBlock(titleBlockIndex(TitleDCP, TitleBlockLastGame)));
    return block->entry(i);
}

std::string number(std::uint64_t v)
{
    char out[32];
    std::snprintf(out, sizeof out, "%10llu", static_cast<unsigned long long>(v));
    return out;
}

// A schedule's 48 stored bytes: the first deal, holds, three reserved bytes, the ten final hands.
void hands(std::uint8_t fields[48], const std::uint8_t first[5], const std::uint8_t finals[10][5])
{
    std::memset(fields, 0, 48);
    le::put32(fields, packCards(first));
    for (int h = 0; h < 10; ++h)
        le::put32(fields + 8 + 4 * h, packCards(finals[h]));
}

void tryRecord(std::uint8_t* e, std::uint32_t t, std::uint16_t number, std::uint32_t stake, std::uint8_t chosen,
               const std::uint8_t deal[5])
{
    std::uint8_t* r = e + dcp_entry::DoubleUp + 24 * t;
    le::put16(r, number);
    le::put32(r + 2, stake);
    le::put32(r + 6, 2 * stake);
    r[19] = chosen;
    le::put32(r + 20, packCards(deal));
}

TEST(DecaPokerLastGame, TheHandsAreJudgedAsTheGameJudgedThem)
{
    TestCabinet cab("dcp-lastgame-hands");
    HostFixture fx(cab);
    const std::uint8_t first[5] = {0, 13, 26, 5, 7};
    std::uint8_t finals[10][5];
    for (int h = 0; h < 10; ++h) {
        const std::uint8_t quads[5] = {0, 13, 26, 39, std::uint8_t(5 + h)};
        const std::uint8_t junk[5] = {2, 16, 30, 44, std::uint8_t(8 + h)};
        std::memcpy(finals[h], h < 3 ? quads : junk, 5);
    }
    std::uint8_t fields[48];
    hands(fields, first, finals);
    std::uint8_t* e = entry(cab, 1);
    e[dcp_entry::Hands] = 10;
    e[dcp_entry::BetPerHand] = 2;
    e[dcp_entry::Schedule] = 1;
    std::memcpy(e + dcp_entry::Cards, fields, 48);
    cab.backup()->common()->setMaxBet(5);
    cab.backup()->getBlock(titleBlockIndex(TitleDCP, TitleBlockSetting))->data()[setting_offset::PayoutRatio] = 2;

    // The game's own judging of those hands, with the pay table of the payout choice in force.
    GameLogicDCP game(3, 2, 100, 2);
    game.setSchedule(1);
    restoreHands(game.handSet(1), fields, true);
    const std::uint32_t paid = game.judgeWin(2, 5);
    ASSERT_GT(paid, 0u);

    OPM_DCP_LastGame page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.rowValue(2), "4 OF A KIND SPECIAL");
    EXPECT_EQ(page.rowValue(3), number(20));
    EXPECT_EQ(page.rowValue(4), number(paid));
    EXPECT_EQ(page.rowValue(19), number(20));
    EXPECT_EQ(page.rowValue(13), "NO DATA");
    EXPECT_EQ(page.subPageCount(), 1u);
    EXPECT_FALSE(cab.errors()->isTestActive(ErrorBackupDataBad));
}

// Opened from a start in the test menu, block 0 has no maximum bet yet (the title sets it as it
// loads): a game bet at the title's maximum still counts its royal classes in the maximum-bet column.
TEST(DecaPokerLastGame, ARoyalAtTheMaximumBetCountsAtTheHigherRateBeforeTheTitleHasLoaded)
{
    struct Case {
        const char* name;
        std::uint8_t bet, first[5];
        std::uint32_t perCredit;
    } cases[] = {
        {"sequential royal at the maximum", 5, {0, 12, 11, 10, 9}, 4000},
        {"sequential royal below it", 4, {0, 12, 11, 10, 9}, 1250},
        {"natural royal at the maximum", 5, {9, 0, 11, 12, 10}, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCabinet cab("dcp-lastgame-maxbet");
        HostFixture fx(cab);
        ASSERT_EQ(cab.backup()->common()->getMaxBet(), 0u);
        std::uint8_t finals[10][5];
        for (auto& h : finals)
            std::memcpy(h, c.first, 5);
        std::uint8_t fields[48];
        hands(fields, c.first, finals);
        fields[4] = 0x1F; // every card held
        std::uint8_t* e = entry(cab, 1);
        e[dcp_entry::Hands] = 10;
        e[dcp_entry::BetPerHand] = c.bet;
        e[dcp_entry::Schedule] = 0;
        std::memcpy(e + dcp_entry::Cards, fields, 48);
        OPM_DCP_LastGame page(cab, 0);
        page.onEnter();
        EXPECT_EQ(page.rowValue(4), number(10ull * c.bet * c.perCredit));
    }
}

// The page judges the chosen card that the try stored; a position outside the four cards is a
// damaged record, never replaced by what the hand in play has chosen.
TEST(DecaPokerLastGame, TriesOldestFirstAndAStoredChoiceOutsideOneToFourShowsNoData)
{
    TestCabinet cab("dcp-lastgame-tries");
    HostFixture fx(cab);
    std::uint8_t* e = entry(cab, 1);
    e[dcp_entry::Hands] = 10;
    e[dcp_entry::BetPerHand] = 1;
    const std::uint8_t deal[5] = {3, 9, 20, 33, 47};
    tryRecord(e, 0, 3, 40, 7, deal);  // the newest, played third
    tryRecord(e, 1, 2, 20, 2, deal);
    tryRecord(e, 2, 1, 10, 4, deal);
    OPM_DCP_LastGame page(cab, 0);
    page.onEnter();
    EXPECT_EQ(page.subPageCount(), 2u);
    EXPECT_EQ(page.rowValue(13), number(3));
    page.onTick(HostFixture::kNext);
    EXPECT_EQ(page.rowLabel(0), "DOUBLE UP GAME 1/3");
    EXPECT_EQ(page.rowValue(1), number(1));
    EXPECT_EQ(page.rowValue(3), "        10    DEALER                          PLAYER");
    EXPECT_EQ(page.rowValue(8), number(2));
    EXPECT_EQ(page.rowLabel(14), "DOUBLE UP GAME 3/3");
    EXPECT_EQ(page.rowValue(15), "NO DATA");
    EXPECT_EQ(page.rowColour(17), opm_color::kGrey);
    EXPECT_TRUE(cab.errors()->isTestActive(ErrorBackupDataBad));
    EXPECT_EQ(page.rowLabel(21), "DOUBLE UP GAME");
    EXPECT_EQ(page.rowValue(22), "NO DATA");
}

} // namespace
