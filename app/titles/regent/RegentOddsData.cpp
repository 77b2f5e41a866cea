// Regent's steering and level pay tables.
#include "regent/RegentOddsData.h"

namespace app {

namespace {
// Turns game figures into classes, and classes into percentages and pays, purely from constant
// tables, so a result depends on nothing but the arguments. The two classifiers scan thresholds
// from high to low and stop at the first one the value reaches. This works only while the
// threshold tables stay in descending order. The lookups answer 0 for an index outside their
// table.
constexpr uint32_t kHandThresholds[5] = {30000, 21000, 20000, 12000, 10000};
constexpr double kWinThresholds[15] = {34.0, 33.0, 32.0, 31.0, 30.5, 30.0, 29.5, 29.0,
                                       28.5, 28.0, 27.5, 27.0, 26.5, 26.0, 25.5};
// The row is the first win threshold reached and the column is the hand class. A score of 20500 is
// hand class 2 and a ratio of 30.2 reaches 30.0 at row 5, which gives odds class 9.
constexpr uint8_t kOdds[15][6] = {
    {0, 1, 2, 3, 4, 5},   {1, 2, 3, 4, 5, 8},       {2, 3, 4, 5, 8, 8},       {3, 4, 5, 8, 8, 9},
    {4, 5, 8, 8, 9, 9},   {5, 8, 9, 9, 9, 10},      {8, 10, 10, 10, 10, 10},  {10, 10, 11, 11, 11, 11},
    {12, 12, 12, 12, 12, 12}, {13, 13, 13, 13, 13, 13}, {14, 14, 14, 14, 14, 14}, {15, 15, 15, 15, 15, 15},
    {15, 15, 15, 15, 15, 15}, {15, 15, 15, 15, 15, 15}, {15, 15, 15, 15, 15, 15}};
constexpr double kGapThresholds[15] = {20.0, 15.0, 10.0, 5.0, 3.0, 0.0, -1.0, -2.0,
                                       -3.0, -4.0, -5.0, -6.0, -8.0, -10.0, -20.0};
constexpr uint8_t kGoodDeal[16][7] = {
    {100, 100, 100, 100, 0, 0, 0}, {80, 80, 80, 80, 0, 0, 0}, {60, 60, 60, 60, 0, 0, 0}, {40, 40, 40, 40, 0, 0, 0},
    {20, 20, 20, 20, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 10, 0, 0},    {0, 0, 0, 0, 20, 0, 0},
    {0, 0, 0, 0, 30, 0, 10},       {0, 0, 0, 0, 40, 0, 20},   {0, 0, 0, 0, 50, 0, 30},   {0, 0, 0, 0, 60, 0, 40},
    {0, 0, 0, 0, 70, 0, 50},       {0, 0, 0, 0, 80, 0, 60},   {0, 0, 0, 0, 90, 0, 70},   {0, 0, 0, 0, 100, 0, 80}};
constexpr uint8_t kJokerAward[7] = {100, 100, 100, 25, 50, 20, 0};
// Per choice: levels 1..5, then the pays of levels 6-10, 11-15, 16-20, 21-25, 26-29.
constexpr uint16_t kLevelPay[9][10] = {
    {5, 5, 5, 5, 10, 30, 70, 120, 200, 500},   {5, 5, 5, 10, 15, 40, 70, 120, 200, 500},
    {5, 5, 10, 15, 15, 40, 70, 120, 200, 500}, {5, 10, 10, 10, 10, 40, 70, 120, 200, 500},
    {5, 10, 10, 15, 15, 40, 70, 120, 200, 500}, {5, 10, 15, 20, 20, 40, 70, 120, 200, 500},
    {5, 10, 15, 20, 25, 50, 70, 120, 200, 500}, {5, 10, 15, 20, 25, 60, 100, 150, 250, 500},
    {5, 10, 15, 20, 25, 70, 120, 200, 300, 600}};
} // namespace

uint32_t RegentOddsData::oddsClass(uint32_t handScore, double normalWinRatio, uint32_t& handClass) const
{
    // Class 5 stands for a score below 10000, the lowest threshold.
    handClass = 5;
    for (uint32_t k = 0; k < 5; ++k)
        if (handScore >= kHandThresholds[k]) {
            handClass = k;
            break;
        }
    for (uint32_t j = 0; j < 15; ++j)
        if (normalWinRatio >= kWinThresholds[j])
            return kOdds[j][handClass];
    return 15;
}

uint32_t RegentOddsData::payoutGapClass(double gap) const
{
    // A gap of 4.0 misses 20, 15, 10 and 5 and reaches 3.0, so its class is 4.
    for (uint32_t i = 0; i < 15; ++i)
        if (gap >= kGapThresholds[i])
            return i;
    return 15;
}

uint32_t RegentOddsData::goodDealPercent(uint32_t c, uint32_t i) const
{
    return c < kClasses && i < kSwitches ? kGoodDeal[c][i] : 0;
}

uint32_t RegentOddsData::jokerAwardPercent(uint32_t situation) const
{
    return situation < 7 ? kJokerAward[situation] : 0;
}

uint32_t RegentOddsData::levelPay(uint32_t choice, uint32_t bet, uint32_t levelIndex) const
{
    if (choice >= kChoices || levelIndex >= kLevels)
        return 0;
    // The top level pays by bet alone; the column formula below would put it in the column of
    // levels 26-29.
    if (levelIndex == 29)
        return bet < 15 ? 1000 : 2000;
    // Level index 12 gives 5 + 7 / 5 = 6, the column of levels 11-15, which pays 70 for choice 0.
    const uint32_t column = levelIndex < 5 ? levelIndex : 5 + (levelIndex - 5) / 5;
    return kLevelPay[choice][column];
}

} // namespace app
