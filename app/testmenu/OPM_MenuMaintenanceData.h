// MAINTENANCE DATA: security counters and times, trouble counts, the trouble log and the medal-bank trouble log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OPM_Menu.h"
#include "testmenu/OpmBookkeepingMenu.h"
#include "testmenu/OpmContinuousMenu.h"

namespace app {

class BackupSysMeter;

// The row source of a maintenance page: values formatted as multibyte text (at most 64
// characters) from backup block 2, converted through the locale.
class OPM_MaintenanceSource : public OpmBookkeepingMenu::PageMenu::Abstract {
public:
    enum Kind : std::uint8_t { Security, TroubleCount, TroubleLog, MedalBankTroubleLog };
    OPM_MaintenanceSource(OPM_Cabinet& cabinet, Kind kind, std::uint32_t page)
        : cabinet_(cabinet), kind_(kind), page_(page)
    {
    }
    void onEnter() override;
    const std::wstring& getRowText(const std::string& rowName) override;
    // The multibyte value of a row (empty for a name the source does not know).
    std::string rowValue(const std::string& rowName);

private:
    BackupSysMeter* sysMeter();
    OPM_Cabinet& cabinet_;
    Kind kind_;
    std::uint32_t page_;
};

class OPM_MaintenancePage : public OpmBookkeepingMenu::PageMenu {
public:
    OPM_MaintenancePage(OPM_Cabinet& cabinet, OPM_MaintenanceSource::Kind kind, std::uint32_t page);

private:
    OPM_MaintenanceSource source_;
};

class OPM_MaintenanceChain : public OpmContinuousMenu {
public:
    OPM_MaintenanceChain(OPM_Cabinet& cabinet, OPM_MaintenanceSource::Kind kind, std::uint32_t pages);
    ~OPM_MaintenanceChain() override;

private:
    std::vector<OPM_MaintenancePage*> pages_;
};

// The pages and chains under their own names.
template <OPM_MaintenanceSource::Kind K>
class OPM_MaintenancePageOf : public OPM_MaintenancePage {
public:
    explicit OPM_MaintenancePageOf(OPM_Cabinet& cabinet, std::uint32_t page = 0) : OPM_MaintenancePage(cabinet, K, page) {}
};
template <OPM_MaintenanceSource::Kind K, std::uint32_t Pages>
class OPM_MaintenanceChainOf : public OPM_MaintenanceChain {
public:
    explicit OPM_MaintenanceChainOf(OPM_Cabinet& cabinet) : OPM_MaintenanceChain(cabinet, K, Pages) {}
};
using OPM_PageSecurityData = OPM_MaintenancePageOf<OPM_MaintenanceSource::Security>;
using OPM_PageTroubleCount = OPM_MaintenancePageOf<OPM_MaintenanceSource::TroubleCount>;
using OPM_PageTroubleLog = OPM_MaintenancePageOf<OPM_MaintenanceSource::TroubleLog>;
using OPM_PageMedalBankTroubleLog = OPM_MaintenancePageOf<OPM_MaintenanceSource::MedalBankTroubleLog>;
using OPM_PageSecurityDataImpl = OPM_MaintenanceSource;
using OPM_PageTroubleCountImpl = OPM_MaintenanceSource;
using OPM_PageTroubleLogImpl = OPM_MaintenanceSource;
using OPM_PageMedalBankTroubleLogImpl = OPM_MaintenanceSource;
using OPM_SecurityData = OPM_MaintenanceChainOf<OPM_MaintenanceSource::Security, 1>;
using OPM_TroubleLog = OPM_MaintenanceChainOf<OPM_MaintenanceSource::TroubleLog, 2>;
using OPM_TroubleCount = OPM_MaintenanceChainOf<OPM_MaintenanceSource::TroubleCount, 4>;
using OPM_MedalBankTroubleLog = OPM_MaintenanceChainOf<OPM_MaintenanceSource::MedalBankTroubleLog, 4>;

class OPM_MenuTroubleData : public OPM_Menu {
public:
    explicit OPM_MenuTroubleData(OPM_Cabinet& cabinet);
    ~OPM_MenuTroubleData() override;

private:
    std::vector<OpmMenu*> owned_;
};

class OPM_MenuMaintenanceData : public OPM_Menu {
public:
    explicit OPM_MenuMaintenanceData(OPM_Cabinet& cabinet);
    ~OPM_MenuMaintenanceData() override;

private:
    std::vector<OpmMenu*> owned_;
};

} // namespace app
