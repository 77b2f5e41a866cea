// The titles' bookkeeping pages: INCOME DATA, GAME DATA, DOUBLE UP GAME DATA, EXTRA GAME DATA and
// LAST ATTENDANT PAY. One page and one row source serve every title; a title's page differs only
// in its row table and the blocks it reads.
#pragma once

#include <cstdint>
#include <string>

#include "cabinet/TitleBackupBlocks.h"
#include "testmenu/OPM_Menu.h"
#include "testmenu/OpmBookkeepingMenu.h"

namespace app {

class OPM_Cabinet;
struct OPM_BookPageLayout;

enum OPM_BookKind : std::uint8_t { BookIncome, BookGame, BookDoubleUp, BookExtraGame, BookLastAttendantPay, BookKinds };

// Whether a title has pages of a kind, and how many.
std::uint32_t opmBookPageCount(std::uint32_t title, OPM_BookKind kind);

// The row source: values read from the title's blocks when the page is entered, formatted as
// multibyte text (at most 63 characters) and converted through the locale.
class OPM_TitleBookSource : public OpmBookkeepingMenu::PageMenu::Abstract {
public:
    OPM_TitleBookSource(OPM_Cabinet& cabinet, std::uint32_t title, const OPM_BookPageLayout& layout);
    void onEnter() override;
    const std::wstring& getRowText(const std::string& rowName) override;
    // The multibyte value of a row; empty for a name the page does not have.
    std::string getValue(const std::string& rowName);

private:
    OPM_Cabinet& cabinet_;
    std::uint32_t title_;
    const OPM_BookPageLayout& layout_;
};

class OPM_TitleBookPage : public OpmBookkeepingMenu::PageMenu {
public:
    // A page the title does not have is built empty (title and guide only).
    OPM_TitleBookPage(OPM_Cabinet& cabinet, std::uint32_t titleIndex, OPM_BookKind kind, std::uint32_t page);
    std::uint32_t pageIndex() const { return page_; }

private:
    std::uint32_t page_;
    OPM_TitleBookSource source_;
};

// The pages under the names the titles give them.
template <TitleId T, OPM_BookKind K>
class OPM_TitleBook : public OPM_TitleBookPage {
public:
    explicit OPM_TitleBook(OPM_Cabinet& cabinet, std::uint32_t page = 0) : OPM_TitleBookPage(cabinet, T, K, page) {}
};

using OPM_ZPR_PageIncomeData = OPM_TitleBook<TitleZPR, BookIncome>;
using OPM_NCT_PageIncomeData = OPM_TitleBook<TitleNCT, BookIncome>;
using OPM_MSC_PageIncomeData = OPM_TitleBook<TitleMSC, BookIncome>;
using OPM_RGN_PageIncomeData = OPM_TitleBook<TitleRGN, BookIncome>;
using OPM_DCP_PageIncomeData = OPM_TitleBook<TitleDCP, BookIncome>;
using OPM_ZPR_PageGameData = OPM_TitleBook<TitleZPR, BookGame>;
using OPM_NCT_PageGameData = OPM_TitleBook<TitleNCT, BookGame>;
using OPM_MSC_PageGameData = OPM_TitleBook<TitleMSC, BookGame>;
using OPM_RGN_PageGameData = OPM_TitleBook<TitleRGN, BookGame>;
using OPM_DCP_PageGameData = OPM_TitleBook<TitleDCP, BookGame>;
using OPM_ZPR_PageDoubleUpGameData = OPM_TitleBook<TitleZPR, BookDoubleUp>;
using OPM_NCT_PageDoubleUpGameData = OPM_TitleBook<TitleNCT, BookDoubleUp>;
using OPM_MSC_PageDoubleUpGameData = OPM_TitleBook<TitleMSC, BookDoubleUp>;
using OPM_DCP_PageDoubleUpGameData = OPM_TitleBook<TitleDCP, BookDoubleUp>;
using OPM_MSC_PageExtraGameData = OPM_TitleBook<TitleMSC, BookExtraGame>;
using OPM_RGN_PageExtraGameData = OPM_TitleBook<TitleRGN, BookExtraGame>;
using OPM_ZPR_PageLastAttendantPay = OPM_TitleBook<TitleZPR, BookLastAttendantPay>;
using OPM_NCT_PageLastAttendantPay = OPM_TitleBook<TitleNCT, BookLastAttendantPay>;
using OPM_MSC_PageLastAttendantPay = OPM_TitleBook<TitleMSC, BookLastAttendantPay>;
using OPM_RGN_PageLastAttendantPay = OPM_TitleBook<TitleRGN, BookLastAttendantPay>;
using OPM_DCP_PageLastAttendantPay = OPM_TitleBook<TitleDCP, BookLastAttendantPay>;

// DAILY LOG: today and the 13 days before, the average over the days logged and the last meter
// clear, of the log that DATE CHANGE selects (days ending at 04:00 or at midnight).
class OPM_TitleDailyLog : public OPM_Menu {
public:
    OPM_TitleDailyLog(OPM_Cabinet& cabinet, std::uint32_t titleIndex);
    void onEnter() override;
    void onTick(std::uint32_t word) override;
    void onCoExit() override;
    // The label and value texts of a row (empty for a name the page does not have). A log
    // selection or day count outside its table reads "NO DATA" and raises the backup fault.
    std::string rowLabel(const std::string& name);
    std::string rowValue(const std::string& name);

private:
    void fillRows();
    const BackupMemory* meter() const;
    // The selected log, or -1 when the stored byte names none.
    int selectedLog() const;
    void reportBadBackup();

    std::uint32_t title_;
};

template <TitleId T>
class OPM_TitleDailyLogOf : public OPM_TitleDailyLog {
public:
    explicit OPM_TitleDailyLogOf(OPM_Cabinet& cabinet) : OPM_TitleDailyLog(cabinet, T) {}
};
using OPM_ZPR_DailyLog = OPM_TitleDailyLogOf<TitleZPR>;
using OPM_NCT_DailyLog = OPM_TitleDailyLogOf<TitleNCT>;
using OPM_MSC_DailyLog = OPM_TitleDailyLogOf<TitleMSC>;
using OPM_RGN_DailyLog = OPM_TitleDailyLogOf<TitleRGN>;
using OPM_DCP_DailyLog = OPM_TitleDailyLogOf<TitleDCP>;

// Every page's row source is the one above.
using OPM_ZPR_PageIncomeDataImpl = OPM_TitleBookSource;
using OPM_NCT_PageIncomeDataImpl = OPM_TitleBookSource;
using OPM_MSC_PageIncomeDataImpl = OPM_TitleBookSource;
using OPM_RGN_PageIncomeDataImpl = OPM_TitleBookSource;
using OPM_DCP_PageIncomeDataImpl = OPM_TitleBookSource;
using OPM_ZPR_PageGameDataImpl = OPM_TitleBookSource;
using OPM_NCT_PageGameDataImpl = OPM_TitleBookSource;
using OPM_MSC_PageGameDataImpl = OPM_TitleBookSource;
using OPM_RGN_PageGameDataImpl = OPM_TitleBookSource;
using OPM_DCP_PageGameDataImpl = OPM_TitleBookSource;
using OPM_ZPR_PageDoubleUpGameDataImpl = OPM_TitleBookSource;
using OPM_NCT_PageDoubleUpGameDataImpl = OPM_TitleBookSource;
using OPM_MSC_PageDoubleUpGameDataImpl = OPM_TitleBookSource;
using OPM_DCP_PageDoubleUpGameDataImpl = OPM_TitleBookSource;
using OPM_MSC_PageExtraGameDataImpl = OPM_TitleBookSource;
using OPM_RGN_PageExtraGameDataImpl = OPM_TitleBookSource;
using OPM_ZPR_PageLastAttendantPayImpl = OPM_TitleBookSource;
using OPM_NCT_PageLastAttendantPayImpl = OPM_TitleBookSource;
using OPM_MSC_PageLastAttendantPayImpl = OPM_TitleBookSource;
using OPM_RGN_PageLastAttendantPayImpl = OPM_TitleBookSource;
using OPM_DCP_PageLastAttendantPayImpl = OPM_TitleBookSource;

} // namespace app
