// Regent's end-of-sequence meters, last-game records and a whole bet through the game's own bet and win operations.
#include <gtest/gtest.h>

#include <cstring>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentAutoPlay.h"
#include "regent/RegentRecords.h"

namespace {

struct Blocks {
    app::BackupCommon common;
    app::BackupRGN_Common title;
    app::BackupRGN_Meter meter;
    app::BackupRGN_LastGame lastGame;
    // Stands last because members are initialised in declaration order and the view is built from
    // the four blocks. Tests set and check the blocks directly while the code under test works
    // through the view.
    app::RegentRecordBlocks view{common, title, meter, lastGame, nullptr};
    Blocks()
    {
        common.setDefault();
        app::resetCommonForRegent(common);
        common.setRateIndex(7); // 100 hundredths per credit
        title.setDefault();
    }
};

TEST(RegentRecords, StreakMetersByLevelAndJokerCount)
{
    struct Case {
        uint8_t level, jokers;
        uint32_t win;
        uint64_t normalWin, regalPlayed, regalWin, jokerPlayed, jokerWin;
    };
    // A streak's level is the number of games after the normal one; jokers of them count as joker
    // games and the rest as REGAL games. Below level 30 the last game was lost. Level 5 with 2
    // jokers: 5 - 2 = 3 REGAL games, all won, then 2 joker games with 1 won. At level 30 nothing
    // was lost, so played and won are equal.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},     // a lost first game
        {3, 0, 20, 1, 3, 2, 0, 0},    // a streak that ended at level 3
        {30, 0, 2000, 1, 30, 30, 0, 0},
        {5, 2, 30, 1, 3, 3, 2, 1},
        {30, 30, 2000, 1, 0, 0, 30, 30},
    };
    for (const Case& c : cases) {
        Blocks b;
        b.title.data()[app::rgn_common::Level] = c.level;
        b.title.data()[app::rgn_common::JokerCount] = c.jokers;
        b.title.data()[app::rgn_common::CombinedClass] = 20; // counts as 15
        app::recordRegentMeters(b.view, 10, c.win);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::NormalPlayed), 1u);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::NormalWin), c.normalWin) << int(c.level);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::RegalPlayed), c.regalPlayed) << int(c.level);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::RegalWin), c.regalWin) << int(c.level);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::JokerPlayed), c.jokerPlayed);
        EXPECT_EQ(b.meter.get64(app::rgn_meter::JokerWin), c.jokerWin);
        EXPECT_EQ(b.meter.classDeals(15), 1u);
        // Kept in hundredths: at the fixture's rate a win of 20 credits adds 2000.
        EXPECT_EQ(b.meter.get64(app::rgn_meter::SumWinMedals), 100u * c.win);
        // The win is booked under the level reached, even though the streak's last game may be
        // lost, as with 20 credits at level 3.
        if (c.level >= 1 && c.win) {
            EXPECT_EQ(b.meter.get64(app::rgn_meter::streakWins(c.level)), 1u);
            EXPECT_EQ(b.meter.get64(app::rgn_meter::streakWinSum(c.level)), c.win);
        }
        // Entry 0 is the current game, already filled by the meter step before any booking into
        // the history.
        const uint8_t* e = b.lastGame.entry(0);
        EXPECT_EQ(e[app::rgn_entry::Scenario], c.level);
        EXPECT_EQ(e[app::rgn_entry::Scenario + 1], c.jokers);
        EXPECT_EQ(app::le::get16(e + app::rgn_entry::Bet), 10u);
        EXPECT_EQ(app::le::get32(e + app::rgn_entry::Win), c.win);
        // Levels from 6 reach the default ranking; the ranking keeps a count per level.
        EXPECT_EQ(b.title.rankCount(0) + b.title.rankCount(9), c.level >= 15 ? 1u : 0u);
    }
}

// The step to a streak's next game, the same for play and the instant game: a joker held goes on
// counting whether or not the game just won won it again.
TEST(RegentRecords, TheNextStreakGameCountsTheJokerOnceHeld)
{
    struct Case {
        uint8_t level, jokers;
        bool won;
        uint8_t nextLevel, nextJokers;
    };
    // The joker count grows by one if it is above 0 or this game won a joker, and otherwise stays
    // 0. Both together still add one: 2 becomes 3.
    const Case cases[] = {
        {0, 0, false, 1, 0}, {0, 0, true, 1, 1}, {3, 1, false, 4, 2},
        {3, 2, true, 4, 3},  {28, 0, false, 29, 0}, {29, 5, false, 29, 6},
    };
    for (const Case& c : cases) {
        Blocks b;
        uint8_t* t = b.title.data();
        t[app::rgn_common::Level] = c.level;
        t[app::rgn_common::JokerCount] = c.jokers;
        app::advanceRegentStreak(b.title, 2, c.won);
        EXPECT_EQ(t[app::rgn_common::Level], c.nextLevel) << int(c.level) << " " << int(c.jokers) << " " << c.won;
        EXPECT_EQ(t[app::rgn_common::JokerCount], c.nextJokers) << int(c.level) << " " << int(c.jokers) << " " << c.won;
        EXPECT_EQ(t[app::rgn_common::StartSeat], 2);
    }
}

TEST(RegentRecords, BookingMovesTheHistoryAndCopiesTheCurrentGame)
{
    Blocks b;
    // Each game's win equals its number, so a misplaced entry shows. After twelve games entry 1
    // holds game 12 and entry 10 game 3; games 1 and 2 have moved past the entries checked.
    for (uint32_t g = 1; g <= 12; ++g) {
        app::beginRegentGame(b.view, 5);
        b.common.setValue13(g);
        app::recordRegentMeters(b.view, 5, g);
        app::recordRegentGame(b.view, 5, g, false, 1700000000 + g);
    }
    EXPECT_EQ(b.meter.get64(app::meter_offset::PlayedGames), 12u);
    for (uint32_t i = 1; i <= 10; ++i) {
        const uint8_t* e = b.lastGame.entry(i);
        EXPECT_EQ(app::le::get64(e + app::rgn_entry::GameNumber), 13u - i) << i;
        EXPECT_EQ(app::le::get32(e + app::rgn_entry::Win), 13u - i);
        EXPECT_EQ(app::le::get32(e + app::rgn_entry::TailWin), 13u - i);
        EXPECT_EQ(app::le::get64(e + app::rgn_entry::Time), 1700000000u + 13u - i);
    }
    EXPECT_EQ(b.common.getCredits(), 78u); // 1 + 2 + ... + 12 credited
    // 25050 hundredths give 250 whole medals and the odd 50 is dropped. The amount comes from the
    // argument, not from the 78 credits held, yet the credit still goes to 0.
    app::recordRegentAttendantPay(b.view, app::attendant_pay::HopperSize, 25050, 1700000100);
    EXPECT_EQ(b.meter.get64(app::meter_offset::AttendantOutMedals), 250u);
    EXPECT_EQ(app::le::get32(b.lastGame.attendantPay(0) + app::attendant_pay::Medals), 250u);
    // Pins where the attendant records begin inside the stored block.
    EXPECT_EQ(b.lastGame.attendantPay(0) - b.lastGame.data(), 3388);
    EXPECT_EQ(b.common.getCredits(), 0u);
    app::clearRegentMeters(b.view);
    EXPECT_EQ(b.meter.get64(app::meter_offset::PlayedGames), 0u);
    EXPECT_EQ(app::le::get64(b.lastGame.entry(1)), 0u);
}

TEST(RegentRecords, ABetLeavesTheCreditOnlyThroughItsBetAndWin)
{
    Blocks b;
    app::GameLogicRGN core(4711, 3);
    // The core and the view work on the same title, meter and last-game blocks, so play and
    // booking see one state.
    core.attachBlocks(app::RegentBlocks{&b.title, &b.meter, &b.lastGame});
    b.common.setCredits(100000);
    uint32_t credit = 100000, won = 0;
    for (int bet = 0; bet < 200; ++bet) {
        const uint32_t win = app::playRegentBet(core, b.view, 10, 1700000000 + bet);
        // A ledger kept beside the tested code. 200 bets of 10 take at most 2000 from 100000, so
        // the unsigned sum cannot fall below 0.
        credit = credit - 10 + win;
        won += win;
        ASSERT_EQ(b.common.getCredits(), credit) << bet;
        ASSERT_EQ(b.common.getValue13(), win);
    }
    EXPECT_EQ(b.meter.get64(app::meter_offset::BetCredits), 2000u);
    EXPECT_EQ(b.meter.get64(app::meter_offset::WinCredits), won);
    // One normal game per bet, however long the streak that follows it.
    EXPECT_EQ(b.meter.get64(app::rgn_meter::NormalPlayed), 200u);
    EXPECT_GT(won, 0u);
}

} // namespace
