// The sub-pages of SETUP: the working-copy pages, the clock page and the sound volume page.
#pragma once

#include <cstdint>

#include "win32/SystemTime.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Menu.h"

namespace app {

// One item bound to a byte of the working copy: a choice list, or a number (choices empty).
struct OPM_SettingBinding {
    const char* name;
    std::uint32_t labelId;
    std::uint32_t offset; // in SetupSettingRecord
    std::vector<std::wstring> choices;
    std::int32_t minimum = 0, maximum = 0; // numbers only
};

// What keeps a working-copy page from being edited: a game in play (the operation flag clear), credits
// in the machine without free play, a medal bank in use. None: never locked, and the page ends in the
// restart warning instead of a guide.
enum class OPM_SettingLock : std::uint8_t { GameInPlay, Credits, MedalBank, None };

// The player's own medals stand on the credit (any hundredths, FREE PLAY MODE off): a change that empties
// the credit is refused while this holds.
bool creditsInTheMachine(OPM_Cabinet& cabinet);

// A page of the working copy: bound items, UNDO and DEFAULT over its part [from, from + size), cyan
// marks, and the lock line that leaves only EXIT usable.
class OPM_WorkingCopyPage : public OPM_Menu {
public:
    OPM_WorkingCopyPage(OPM_Cabinet& cabinet, std::uint32_t titleId, std::vector<OPM_SettingBinding> bindings,
                        std::uint32_t from, std::uint32_t size, OPM_SettingLock lock = OPM_SettingLock::GameInPlay);
    void onTick(std::uint32_t word) override;
    void onEnter() override;

    // The lock text's id now (1310, 1311 or 1312), 0 when the page may be edited.
    std::uint32_t lockText();

protected:
    SetupSettingRecord* copy(bool working) const;
    virtual void refresh();

private:
    std::vector<OPM_SettingBinding> bindings_;
    std::uint32_t from_, size_;
    OPM_SettingLock lock_;
};

class OPM_SystemSetting : public OPM_WorkingCopyPage {
public:
    explicit OPM_SystemSetting(OPM_Cabinet& c);
};
class OPM_SelectGameSetting : public OPM_WorkingCopyPage {
public:
    explicit OPM_SelectGameSetting(OPM_Cabinet& c);
};
class OPM_MedalBankSetting : public OPM_WorkingCopyPage {
public:
    explicit OPM_MedalBankSetting(OPM_Cabinet& c);
};
class OPM_StartupModeSetting : public OPM_WorkingCopyPage {
public:
    explicit OPM_StartupModeSetting(OPM_Cabinet& c);
};
// The pulse times, and the five touch calibration points shown as the touch pages left them.
class OPM_ExtraSetting : public OPM_WorkingCopyPage {
public:
    explicit OPM_ExtraSetting(OPM_Cabinet& c);
    void onTick(std::uint32_t word) override;

private:
    void showPoints();
};
// GAME SETTING of the title selected in the backup (any other value: Zephyr's).
OPM_Menu* makeGameSettingPage(OPM_Cabinet& cabinet, std::uint32_t title);

// DATE & TIME SETTING: sets the cabinet clock at once from the edited time.
class OPM_DateTimeSetting : public OPM_Menu {
public:
    explicit OPM_DateTimeSetting(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override {}

    const SYSTEMTIME& working() const { return working_; }

private:
    void readClock();
    void showWorking();

    SYSTEMTIME read_{};
    SYSTEMTIME working_{};
};

// SOUND VOLUME SETTING: trial plays of the current cues and the SOUND VOLUME byte of block 1.
class OPM_SoundVolumeSetting : public OPM_Menu {
public:
    explicit OPM_SoundVolumeSetting(OPM_Cabinet& cabinet) : OPM_SoundVolumeSetting(cabinet, 1213, true) {}
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override;

    std::uint16_t soundNumber() const { return number_; }
    std::uint8_t trialVolume() const { return trial_; }

protected:
    // storing: the UNDO and WRITE BACKUP RAM rows of the setting page.
    OPM_SoundVolumeSetting(OPM_Cabinet& cabinet, std::uint32_t titleId, bool storing);

    std::uint8_t storedVolume() const;

private:
    bool storing_;
    void play();

    std::uint16_t number_ = 0;
    std::uint16_t count_ = 0;
    std::uint8_t trial_ = 0;
    std::uint8_t entry_ = 0;
};

// SOUND TEST: the same plays at a volume of the page's own; leaving gives every channel the stored volume again.
class OPM_SoundTest : public OPM_SoundVolumeSetting {
public:
    explicit OPM_SoundTest(OPM_Cabinet& cabinet) : OPM_SoundVolumeSetting(cabinet, 1900, false) {}
    void onExit() override;
};

} // namespace app
