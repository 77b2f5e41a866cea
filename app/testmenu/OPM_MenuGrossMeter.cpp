// GROSS METER: reads the five title meter blocks once per entry.
#include "testmenu/OPM_MenuGrossMeter.h"

#include <cstdio>

#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OpmLocale.h"

namespace app {

namespace {
constexpr std::uint64_t kShownMax = 999999999900ull; // 9999999999.00 medals
struct Row {
    const char* name;
    std::uint32_t label;
};
constexpr Row kRows[] = {{"ITEM LINE", 102}, {"GAME 1", 3101}, {"GAME 2", 3102}, {"GAME 3", 3103},
                         {"GAME 4", 3104},   {"GAME 5", 3105}, {"BLANK-1", 102}, {"TOTAL", 4021},
                         {"BLANK-2", 102}};
} // namespace

std::string OPM_GrossIncomeData::titleFigures(std::uint64_t totalBet, std::uint64_t totalWin,
                                              std::uint64_t ratioHundredths)
{
    const std::uint64_t bet = minMeter64(totalBet, kShownMax), win = minMeter64(totalWin, kShownMax);
    char text[65];
    std::snprintf(text, sizeof text, "%10llu.%02llu %10llu.%02llu %13.2f", (unsigned long long)(bet / 100),
                  (unsigned long long)(bet % 100), (unsigned long long)(win / 100), (unsigned long long)(win % 100),
                  double(ratioHundredths) / 100.0);
    return text;
}

std::string OPM_GrossIncomeData::totalFigures(std::uint64_t sumBet, std::uint64_t sumWin)
{
    const std::uint64_t bet = minMeter64(sumBet, kShownMax), win = minMeter64(sumWin, kShownMax);
    char text[65];
    std::snprintf(text, sizeof text, "%10llu.%02llu %10llu.%02llu", (unsigned long long)(bet / 100),
                  (unsigned long long)(bet % 100), (unsigned long long)(win / 100), (unsigned long long)(win % 100));
    return text;
}

OPM_GrossIncomeData::OPM_GrossIncomeData(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(3200));
    exitItem().setLabel(std::uint32_t(103));
    for (const Row& r : kRows)
        addStringItemById(r.name, r.label, std::wstring());
    for (OpmStringItem* item : stringItems()) {
        item->setAlign(0);
        item->setValueColumn(30);
        item->setValueAlign(0);
    }
    addGuideItem("GUIDE ITEM", 2107, 0);
}

void OPM_GrossIncomeData::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(1);
    // EXIT stays under the cursor but invisible: TEST leaves, the other buttons do nothing.
    exitItem().setDisabledColor(opm_color::kBlack);
    exitItem().setDisabled(1);
    setCursorIndex(-1);

    BackupUserAppli* backup = cabinet().backup();
    std::uint64_t sumBet = 0, sumWin = 0;
    for (const Row& r : kRows) {
        OpmStringItem* item = stringItems()[std::size_t(findStringItem(r.name))];
        std::string value;
        const std::string name = r.name;
        if (name == "ITEM LINE") {
            item->setValue(getText(3201));
            continue;
        }
        if (name.rfind("GAME ", 0) == 0 && backup) {
            const std::uint32_t t = std::uint32_t(name[5] - '1');
            auto* meter = dynamic_cast<BackupTitleMeter*>(backup->getBlock(titleBlockIndex(t, TitleBlockMeter)));
            if (meter) {
                const std::uint64_t bet = meter->get64(meter_offset::TotalBet);
                const std::uint64_t win = meter->get64(meter_offset::TotalWin);
                sumBet += bet;
                sumWin += win;
                // The ratio uses the real meters, cut (not rounded) in integers.
                value = titleFigures(bet, win, meter->getTotalPayoutRatioHundredths());
            }
        } else if (name == "TOTAL") {
            value = totalFigures(sumBet, sumWin);
        }
        item->setValue(OpmLocale::convert(value));
    }
}

OPM_MenuGrossMeter::OPM_MenuGrossMeter(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(3300));
    exitItem().setLabel(std::uint32_t(103));
    income_ = new OPM_GrossIncomeData(cabinet);
    addLinkItem("GROSS INCOME DATA", 3200, income_);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuGrossMeter::~OPM_MenuGrossMeter() { delete income_; }

} // namespace app
