// GROSS METER: the income of all five titles side by side with their payout ratios and the totals.
#pragma once

#include <string>

#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_GrossIncomeData : public OPM_Menu {
public:
    explicit OPM_GrossIncomeData(OPM_Cabinet& cabinet);
    void onEnter() override;

    // The figures of one title's row and of the total row (bet and win in hundredths of a medal).
    static std::string titleFigures(std::uint64_t totalBet, std::uint64_t totalWin, std::uint64_t ratioHundredths);
    static std::string totalFigures(std::uint64_t sumBet, std::uint64_t sumWin);
};

class OPM_MenuGrossMeter : public OPM_Menu {
public:
    explicit OPM_MenuGrossMeter(OPM_Cabinet& cabinet);
    ~OPM_MenuGrossMeter() override;

private:
    OPM_GrossIncomeData* income_;
};

} // namespace app
