// SETUP: the setting pages, the working copy they edit and its confirmed, counted-down commit to the backup.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Menu.h"

namespace app {

struct SetupSettingRecord;
class OPM_CommonData;
class BackupUserAppli;

// The two copies of the settings against backup block 1 and the title setting blocks.
SetupSettingRecord loadSetupSettings(BackupUserAppli& backup);
void storeSetupSettings(BackupUserAppli& backup, const SetupSettingRecord& record);

class OPM_MenuSetup : public OPM_Menu {
public:
    enum class SetupState : std::uint8_t { Idle, Confirm, Countdown, PowerOff };
    static constexpr std::uint32_t kCountdownTicks = 150; // 5 s at 30 fps

    explicit OPM_MenuSetup(OPM_Cabinet& cabinet);
    ~OPM_MenuSetup() override;

    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override {}
    void onCoExit() override;

    SetupState state() const { return state_; }
    bool powerOffRequired() const { return powerOff_ != 0; }
    bool meterClear() const { return meterClear_ != 0; }

private:
    OPM_CommonData* data() const;
    void markChangedPages();
    void beginConfirm(OPM_CommonData& d);
    void backToIdle(); // the cancel paths: nothing written
    void commit();
    void showCountdown();
    void setMessages(const std::uint32_t (&ids)[5]);
    OpmStringItem* message(int n) const; // 1..5
    bool cursorOn(const char* name) const;

    SetupState state_ = SetupState::Idle;
    std::uint32_t countdown_ = 0;
    std::uint8_t powerOff_ = 0;
    std::uint8_t meterClear_ = 0;
    std::uint32_t gameTitle_ = 0; // the title whose GAME SETTING page was built
    std::vector<OPM_Menu*> pages_;
};

} // namespace app
