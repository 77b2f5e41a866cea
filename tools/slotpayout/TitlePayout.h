// Exact theoretical payout of the three slot titles for every payout setting, from their slot data.
#pragma once

#include <string>
#include <vector>

namespace slottools {

// One figure: title, payout setting index and label, what it covers, percent of the bet.
struct TitleFigure {
    std::string title;
    int set = 0;
    std::string label;
    std::string part;
    double percent = 0;
};

// Zephyr: "lines" (main game only), "lines+bonus" (with the mini-slots' odds, below the
// maximum bet), "maxbet+progressive" (at the maximum bet: the jackpot combinations pay the
// pools' seeds instead of their odds, plus the nominal feed of 1.8 % that the pools pay back).
std::vector<TitleFigure> zephyrFigures();
// MosaicDePico: "main" (lines and ANY) and "with free spins".
std::vector<TitleFigure> mosaicDePicoFigures();
// Nocturne: "level1" to "level5", ways, scatter and bonus games (targets picked blind).
std::vector<TitleFigure> nocturneFigures();

// The quantities the simulation tests hold the cores against.
struct ZephyrMiniOdds {
    double playChance[5];     // the mini-slot plays: its reel shows its bonus symbol and the feature starts
    double meanWin[5];        // line and scatter pays at bet 1
    double meanNonJackpot[5]; // the same without the jackpot combination
    double jackpotChance[5];
};
ZephyrMiniOdds zephyrMiniOdds(int set);
// Nocturne bonus: expected sum of the games' totals in one bonus.
double nocturneBonusTotal();

} // namespace slottools
