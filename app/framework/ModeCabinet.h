// What the common modes reach of the cabinet: the panel, the lamps and button displays, the error manager and the backup write-back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace app {

class ErrorManager;
class SystemMenuTest;

// The program installs one over its device registry, error manager and
// system context; without one the modes see no input and no errors.
class ModeCabinet {
public:
    virtual ~ModeCabinet() = default;
    virtual bool isInputOn(std::int32_t input) = 0;
    virtual bool isInputTriggered(std::int32_t input) = 0;
    virtual void allLampsOn() = 0;
    virtual void allLampsOff() = 0;
    virtual void setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes) = 0;
    virtual ErrorManager* errors() = 0;
    virtual void setBackupWriteEnabled(bool on) = 0;

    // The error overlay's cabinet operations.
    virtual void inhibitSelectors() = 0;
    virtual void stopPayout() = 0;
    virtual void playErrorCueRepeating() = 0; // plays "ERROR" when it is not playing
    virtual void stopErrorCue() = 0;
    virtual bool isAttendantPayPending() = 0;
    virtual void completeAttendantPay() = 0;
    virtual void updateSelectorLockouts() = 0;
    virtual void recordTroubleReset() = 0; // time stamp and TROUBLE RESET TIMES
    virtual void resendButtonTexts() = 0;

    // The system-menu overlay's cabinet operations; the defaults stand for a cabinet without
    // a panel, sound or clock.
    virtual void getButtonTextBytes(std::uint32_t display, std::size_t capacity, std::uint8_t* out)
    {
        (void)display;
        for (std::size_t i = 0; i < capacity; ++i)
            out[i] = 0;
    }
    virtual void stopAllSounds() {}
    virtual void applyTitleSettings() {}
    virtual std::string mainBoardId() { return {}; }
    virtual std::string localDateTime() { return {}; } // "%s %s", the date then the time

    // The test-only start's end.
    virtual void setExitAfterTestMenu() = 0;
    // The test menus of one stay in the test mode, deleted by the system menu; null: its stand-in.
    virtual SystemMenuTest* createSystemMenuTest() { return nullptr; }
};

void setModeCabinet(ModeCabinet* cabinet);
ModeCabinet* modeCabinet();

} // namespace app
