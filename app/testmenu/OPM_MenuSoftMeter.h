// SOFT METER: the menus that lead to the selected title's bookkeeping pages and the continuous menus that chain them.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_Menu.h"
#include "testmenu/OpmContinuousMenu.h"

namespace app {

// A continuous menu that owns its pages. The titles' bookkeeping pages join it as the titles
// bring them; without pages it returns at once when chosen.
class OPM_ContinuousPages : public OpmContinuousMenu {
public:
    ~OPM_ContinuousPages() override;
    void addOwnedPage(OpmMenu* page);

private:
    std::vector<OpmMenu*> owned_;
};

class OPM_IncomeData : public OPM_ContinuousPages {};
class OPM_GameData : public OPM_ContinuousPages {};
class OPM_DoubleUpGameData : public OPM_ContinuousPages {};
class OPM_ExtraGameData : public OPM_ContinuousPages {};
class OPM_LastAttendantPay : public OPM_ContinuousPages {};

// A page base that owns the sub-menus it links to.
class OPM_LinkMenu : public OPM_Menu {
public:
    using OPM_Menu::OPM_Menu;
    ~OPM_LinkMenu() override;

protected:
    template <class T>
    T* own(T* menu)
    {
        owned_.push_back(menu);
        return menu;
    }

private:
    std::vector<OpmMenu*> owned_;
};

class OPM_MenuSoftMeterIncomeData : public OPM_LinkMenu {
public:
    explicit OPM_MenuSoftMeterIncomeData(OPM_Cabinet& cabinet);
};

class OPM_MenuSoftMeterGameData : public OPM_LinkMenu {
public:
    // Link set 0 MosaicDePico, 1 Zephyr / Nocturne / Deca poker, 2 REGENT.
    OPM_MenuSoftMeterGameData(OPM_Cabinet& cabinet, std::uint32_t linkSet);
    void onEnter() override;

private:
    std::uint8_t extraLink_ = 0;
    OPM_ExtraGameData* extra_ = nullptr;
};

// LAST GAME DATA: the selected title's ten LAST GAME pages, the last game first.
class OPM_MenuLastGame : public OPM_LinkMenu {
public:
    explicit OPM_MenuLastGame(OPM_Cabinet& cabinet);
};

class OPM_MenuSoftMeter : public OPM_LinkMenu {
public:
    explicit OPM_MenuSoftMeter(OPM_Cabinet& cabinet);
    // The game data link set of a title.
    static std::uint32_t linkSetOf(std::uint32_t title);
};

} // namespace app
