// regentsim: a seed gives the same figures every time, the figures add up, and the bets are the program's game.
#include <gtest/gtest.h>

#include "RegentSim.h"

TEST(RegentSim, ASeedGivesTheSameFiguresAndTheyAddUp)
{
    regentsim::Options o;
    o.bets = 300;
    o.seed = 99;
    o.bet = 10;
    const regentsim::Result a = regentsim::run(o), b = regentsim::run(o);
    EXPECT_EQ(a.totalWin, b.totalWin);
    EXPECT_EQ(a.totalBet, 3000u);
    EXPECT_DOUBLE_EQ(a.payout, 100.0 * double(a.totalWin) / double(a.totalBet));
    EXPECT_GE(a.games, a.bets);
    uint64_t deals = 0;
    for (uint64_t d : a.classDeals)
        deals += d;
    EXPECT_EQ(deals, a.bets);
    EXPECT_GT(a.standardError, 0.0);
    o.seed = 100;
    EXPECT_NE(regentsim::run(o).totalWin, a.totalWin);
}

// The bets go the program's way: streaks reach REGAL games played with the joker (won by a group
// of four or five or in a JOKER CHANCE round, then kept for the streak).
TEST(RegentSim, StreaksReachGamesWithTheJoker)
{
    regentsim::Options o;
    o.bets = 1000;
    o.seed = 5;
    o.payout = 8;
    const regentsim::Result r = regentsim::run(o);
    EXPECT_GT(r.streaks, 0u);
    EXPECT_GT(r.jokerGames, 0u);
    EXPECT_GT(r.games, r.bets + r.jokerGames);
}
