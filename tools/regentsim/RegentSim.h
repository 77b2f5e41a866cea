// Regent bets simulated on the program's own game path, seat 0 played by the computer strategy.
#pragma once

#include <cstdint>

namespace regentsim {

struct Options {
    uint32_t bets = 1000;
    uint32_t seed = 1;
    uint32_t payout = 3; // PAYOUT RATIO SETTING choice 0..8
    uint32_t bet = 5;    // credits per bet
};

struct Result {
    uint64_t bets = 0, games = 0, totalBet = 0, totalWin = 0;
    double payout = 0.0;        // percent
    double standardError = 0.0; // percent, of the mean win per credit bet
    uint64_t streaks = 0;       // bets whose first game the player won
    uint64_t jokerGames = 0;    // REGAL games played holding the joker
    uint64_t classDeals[16] = {};
    double targetPercent = 0.0;
};

Result run(const Options& options);

} // namespace regentsim
