// CLEAR BACKUP DATA: meter clear, meter and setting clear, and all clear, each confirmed and counted down.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_Menu.h"

namespace app {

// One clear page: state 0 asking, 1 counting down 150 ticks (5 s at 30 fps), 2 done.
class OPM_ClearPage : public OPM_Menu {
public:
    enum Kind : std::uint8_t { MeterClear, MeterSettingClear, AllClear };
    static constexpr std::uint32_t kCountdownTicks = 150;

    OPM_ClearPage(OPM_Cabinet& cabinet, Kind kind);
    void onTick(std::uint32_t word) override;
    void onEnter() override;

    std::uint32_t state() const { return state_; }
    std::uint32_t countdown() const { return countdown_; }

private:
    void runClear();
    void showCountdown();
    OpmStringItem* line(std::size_t n) const; // message line n, from 1

    Kind kind_;
    std::uint32_t state_ = 0;
    std::uint32_t countdown_ = 0;
    std::vector<std::pair<std::string, std::uint32_t>> lines_;
};

class OPM_MeterClear : public OPM_ClearPage {
public:
    explicit OPM_MeterClear(OPM_Cabinet& c) : OPM_ClearPage(c, MeterClear) {}
};
class OPM_MeterSettingClear : public OPM_ClearPage {
public:
    explicit OPM_MeterSettingClear(OPM_Cabinet& c) : OPM_ClearPage(c, MeterSettingClear) {}
};
class OPM_AllClear : public OPM_ClearPage {
public:
    explicit OPM_AllClear(OPM_Cabinet& c) : OPM_ClearPage(c, AllClear) {}
};

class OPM_MenuClearBackupData : public OPM_Menu {
public:
    explicit OPM_MenuClearBackupData(OPM_Cabinet& cabinet);
    ~OPM_MenuClearBackupData() override;

private:
    std::vector<OPM_Menu*> pages_;
};

} // namespace app
