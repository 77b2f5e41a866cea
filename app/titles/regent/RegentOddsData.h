// Regent's steering tables: hand and odds classes, payout-gap classes, good-deal chances, JOKER CHANCE and level pay.
#pragma once

#include <cstdint>

namespace app {

class RegentOddsData {
public:
    static constexpr uint32_t kClasses = 16, kSwitches = 7, kLevels = 30, kChoices = 9;
    virtual ~RegentOddsData() = default;

    // Odds class 0..15 from the player's hand score and NORMAL GAME WIN RATIO; handClass 0..5.
    uint32_t oddsClass(uint32_t handScore, double normalWinRatio, uint32_t& handClass) const;
    // 0..15 from TOTAL PAYOUT RATIO minus the setting's percent.
    uint32_t payoutGapClass(double gap) const;
    // Percent chance of good-deal switch i in combined class c (0 outside the table).
    uint32_t goodDealPercent(uint32_t c, uint32_t i) const;
    uint32_t jokerAwardPercent(uint32_t situation) const;
    // Credits per 5 credits of bet at a level index 0..29 for a payout choice 0..8.
    uint32_t levelPay(uint32_t choice, uint32_t bet, uint32_t levelIndex) const;
};

} // namespace app
