// MAINTENANCE DATA pages: their rows and the texts of the system meter block's counters and logs.
#include "testmenu/OPM_MenuMaintenanceData.h"

#include <cstdio>
#include <ctime>

#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/SystemClock.h"
#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OpmLocale.h"

namespace app {

namespace {
constexpr std::uint32_t kErrorRows = 38;
constexpr std::size_t kMaxShownName = 41; // longer default texts would run into COUNT

struct SecurityRow {
    const char* name;
    std::uint32_t label;
    std::uint32_t offset;
    bool elapsed;
};
constexpr SecurityRow kSecurityRows[] = {
    {"POWER ON TIMES", 901, 0, false},
    {"TROUBLE RESET TIMES", 902, 4, false},
    {"MAIN DOOR OPEN TIMES", 903, 8, false},
    {"BELLY BOX DOOR OPEN TIMES", 911, 12, false},
    {"SELECTOR PANEL OPEN TIMES", 913, 16, false},
    {"AFTER POWER ON GAMES", 904, 20, false},
    {"AFTER DOOR & PANEL CLOSED GAMES", 905, 24, false},
    {"FROM LAST POWER ON", 906, 28, true},
    {"FROM LAST TROUBLE RESET", 907, 36, true},
    {"FROM LAST INITIATE", 908, 44, true},
    {"FROM LAST MAIN DOOR OPEN", 909, 52, true},
    {"FROM LAST BELLY BOX DOOR OPEN", 912, 60, true},
    {"FROM LAST SELECTOR PANEL OPEN", 914, 68, true},
    {"FROM LAST METER CLEAR", 910, 76, true},
};

struct ChainInfo {
    std::uint32_t titleId, pages;
};
constexpr ChainInfo kChains[] = {{900, 1}, {1000, 4}, {1100, 2}, {3000, 4}};

std::string slotName(std::uint32_t slot, std::uint32_t row)
{
    char name[16];
    std::snprintf(name, sizeof name, "#%2u-%u", slot, row);
    return name;
}

// "# 3-2" -> slot 3, row 2; false for other names.
bool parseSlot(const std::string& name, std::uint32_t& slot, std::uint32_t& row)
{
    unsigned s = 0, r = 0;
    char tail = 0;
    if (name.size() != 5 || name[0] != '#' || std::sscanf(name.c_str(), "#%2u-%u%c", &s, &r, &tail) != 2)
        return false;
    slot = s;
    row = r;
    return true;
}

std::string errorLine(std::uint32_t number, std::uint32_t row)
{
    std::string text = ErrorManager::defaultTextOf(row) ? ErrorManager::defaultTextOf(row) : "";
    if (text.size() > kMaxShownName)
        text.clear();
    char out[65];
    std::snprintf(out, sizeof out, "#%2u    %4u  %s", number, unsigned(ErrorManager::codeOf(row)), text.c_str());
    return out;
}
} // namespace

BackupSysMeter* OPM_MaintenanceSource::sysMeter()
{
    BackupUserAppli* b = cabinet_.backup();
    return b ? b->sysMeter() : nullptr;
}

void OPM_MaintenanceSource::onEnter() { cabinet_.setGuidePattern(1); }

const std::wstring& OPM_MaintenanceSource::getRowText(const std::string& rowName)
{
    text_ = OpmLocale::convert(rowValue(rowName));
    return text_;
}

std::string OPM_MaintenanceSource::rowValue(const std::string& rowName)
{
    BackupSysMeter* m = sysMeter();
    if (m == nullptr)
        return {};
    char out[65] = "";
    if (kind_ == Security) {
        for (const SecurityRow& r : kSecurityRows) {
            if (rowName != r.name)
                continue;
            if (!r.elapsed) {
                std::snprintf(out, sizeof out, "       %10u", m->get32(r.offset));
            } else if (const std::uint64_t then = m->get64(r.offset); then == 0) {
                std::snprintf(out, sizeof out, "                -");
            } else {
                formatDuration(out, sizeof out, cabinet_.now(), std::int64_t(then));
            }
            return out;
        }
        return {};
    }
    std::uint32_t slot = 0, row = 0;
    if (!parseSlot(rowName, slot, row))
        return {};
    if (kind_ == TroubleCount || kind_ == TroubleLog) {
        const std::uint32_t i = 10 * page_ + slot - 1;
        if (kind_ == TroubleCount) {
            if (i >= kErrorRows)
                return {};
            if (row == 1)
                return errorLine(i + 1, i);
            std::snprintf(out, sizeof out, "%10u", m->errorCount(i));
            return out;
        }
        if (i >= sysmeter_offset::TroubleEntries)
            return {};
        const TroubleLogEntry e = m->troubleLog(i);
        if (row == 1) {
            if (e.time == 0) {
                std::snprintf(out, sizeof out, "#%2u", i + 1);
                return out;
            }
            return errorLine(i + 1, e.row);
        }
        if (e.time == 0)
            return {};
        char date[32], clock[32];
        formatDate(date, sizeof date, e.time);
        formatTime(clock, sizeof clock, e.time);
        std::string both = std::string(date) + "    " + clock;
        if (both.size() > 64)
            both.resize(64);
        return both;
    }
    // Medal-bank trouble log: four entries a page, seven rows each.
    const std::uint32_t n = 4 * page_ + slot;
    if (n > sysmeter_offset::MedalBankHistoryEntries || row < 2 || row > 7)
        return {};
    const MedalBankRecord e = m->medalBankHistory(n - 1);
    if (e.time == 0)
        return {};
    switch (row) {
    case 2: {
        const std::time_t t = std::time_t(e.time);
        std::tm tm{};
        if (localtime_r(&t, &tm) == nullptr) {
            const std::time_t zero = 0;
            localtime_r(&zero, &tm);
        }
        std::strftime(out, sizeof out, "%Y/%m/%d(%a) %H:%M:%S ", &tm);
        break;
    }
    case 3: {
        // A card's access code is never shown: only whether the record holds one, in the same width.
        bool present = false;
        for (int i = 0; i < 10; ++i)
            present = present || e.accessCode[i] != 0;
        std::snprintf(out, sizeof out, "%s", present ? "xxxx-xxxx-xxxx-xxxx-xxxx" : "0000-0000-0000-0000-0000");
        break;
    }
    case 4:
        // "顧客払出" for a pay-out, "顧客預入" (the deposit text) for any other type.
        std::snprintf(out, sizeof out, "%s",
                      e.kind == 1 ? "\x8c\xda\x8b\x71\x95\xa5\x8f\x6f" : "\x8c\xda\x8b\x71\x97\x61\x93\xfc");
        break;
    default:
        std::snprintf(out, sizeof out, "%d", std::int32_t(e.values[row - 5]));
        break;
    }
    return out;
}

OPM_MaintenancePage::OPM_MaintenancePage(OPM_Cabinet& cabinet, OPM_MaintenanceSource::Kind kind, std::uint32_t page)
    : OpmBookkeepingMenu::PageMenu(nullptr), source_(cabinet, kind, page)
{
    setSource(&source_);
    const ChainInfo& info = kChains[kind];
    if (kind == OPM_MaintenanceSource::Security) {
        title().setLabel(std::wstring(OpmLocale::load(info.titleId)));
    } else {
        char numbers[65];
        std::snprintf(numbers, sizeof numbers, "%2d/%d", int(page + 1), int(info.pages));
        title().setLabel(OpmLocale::load(info.titleId) + OpmLocale::convert(numbers));
    }
    auto setColumns = [&](auto columnOf) {
        for (std::size_t i = 0; i < rows().size(); ++i) {
            rows()[i]->setAlign(0);
            rows()[i]->setValueColumn(columnOf(i));
            rows()[i]->setValueAlign(0);
        }
    };
    auto addLabelled = [&](const std::string& name, std::uint32_t labelId) {
        addRow(name, labelId == 102 ? OpmText(std::wstring()) : OpmText(labelId), std::wstring());
    };
    switch (kind) {
    case OPM_MaintenanceSource::Security:
        for (const SecurityRow& r : kSecurityRows)
            addLabelled(r.name, r.label);
        setColumns([](std::size_t) { return 40u; });
        for (int i = 0; i < 17; ++i)
            addRow("BLANK", std::wstring(), std::wstring());
        break;
    case OPM_MaintenanceSource::TroubleCount:
    case OPM_MaintenanceSource::TroubleLog: {
        const bool count = kind == OPM_MaintenanceSource::TroubleCount;
        addLabelled("ITEM1", count ? 1001 : 1101);
        addLabelled("ITEM2", 102);
        for (std::uint32_t k = 1; k <= 10; ++k) {
            addLabelled(slotName(k, 1), 102);
            addLabelled(slotName(k, 2), 102);
            if (k < 10)
                addLabelled("BLANK", 102);
        }
        if (count)
            setColumns([](std::size_t i) { return i >= 3 && i % 3 == 0 ? 50u : 0u; });
        else
            setColumns([](std::size_t i) { return i % 3 == 0 ? 40u : 0u; });
        break;
    }
    case OPM_MaintenanceSource::MedalBankTroubleLog:
        for (std::uint32_t j = 0; j < 4; ++j) {
            const std::uint32_t n = 4 * page + j + 1;
            for (std::uint32_t r = 1; r <= 7; ++r)
                addLabelled(slotName(j + 1, r), n <= 15 && r >= 2 ? 3000 + (r - 1) : 102);
            if (n <= 15) {
                char number[16];
                std::snprintf(number, sizeof number, "#%2u", n);
                rows()[rows().size() - 7]->setLabel(OpmLocale::convert(number));
            }
        }
        setColumns([](std::size_t) { return 30u; });
        for (int i = 0; i < 3; ++i)
            addRow("BLANK", std::wstring(), std::wstring());
        break;
    }
    guide().setLabel(std::uint32_t(kind == OPM_MaintenanceSource::Security || page + 1 == info.pages ? 2107 : 328));
    setCursorIndex(-1);
}

OPM_MaintenanceChain::OPM_MaintenanceChain(OPM_Cabinet& cabinet, OPM_MaintenanceSource::Kind kind,
                                           std::uint32_t pages)
{
    for (std::uint32_t p = 0; p < pages; ++p) {
        pages_.push_back(new OPM_MaintenancePage(cabinet, kind, p));
        addPageMenu(pages_.back());
    }
}

OPM_MaintenanceChain::~OPM_MaintenanceChain()
{
    for (OPM_MaintenancePage* p : pages_)
        delete p;
}

OPM_MenuTroubleData::OPM_MenuTroubleData(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2401));
    exitItem().setLabel(std::uint32_t(103));
    owned_ = {new OPM_TroubleLog(cabinet), new OPM_TroubleCount(cabinet), new OPM_MedalBankTroubleLog(cabinet)};
    addLinkItem("TROUBLE LOG", 1100, owned_[0]);
    addLinkItem("TROUBLE COUNT", 1000, owned_[1]);
    addLinkItem("MEDAL BANK TROUBLE LOG", 3000, owned_[2]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuTroubleData::~OPM_MenuTroubleData()
{
    for (OpmMenu* m : owned_)
        delete m;
}

OPM_MenuMaintenanceData::OPM_MenuMaintenanceData(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(202));
    exitItem().setLabel(std::uint32_t(103));
    owned_ = {new OPM_SecurityData(cabinet), new OPM_MenuTroubleData(cabinet)};
    addLinkItem("SECURITY DATA", 900, owned_[0]);
    addLinkItem("TROUBLE DATA", 2401, owned_[1]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuMaintenanceData::~OPM_MenuMaintenanceData()
{
    for (OpmMenu* m : owned_)
        delete m;
}

} // namespace app
