// The common modes' cabinet over the device registry's panel, the error manager and the system context.
#pragma once

#include "framework/ModeCabinet.h"

namespace app {

// Only pointers to these are kept, so their headers stay out of this one; ErrorManager's name
// comes in with ModeCabinet.h.
class CoinMedalRoutine;
class DeviceRegistry;
class SystemContext;

// Owns none of the four objects it is given: they must outlive it, and it deletes nothing. Most
// calls are passed on at once, and no panel or board state is kept here.
class CabinetLink final : public ModeCabinet {
public:
    // Devices, system and coinMedal may each be null: the methods that use them check first, then
    // do nothing or give a neutral answer.
    CabinetLink(DeviceRegistry* devices, ErrorManager* errors, SystemContext* system, CoinMedalRoutine* coinMedal)
        : devices_(devices), errors_(errors), system_(system), coinMedal_(coinMedal)
    {
    }
    bool isInputOn(std::int32_t input) override;
    bool isInputTriggered(std::int32_t input) override;
    void allLampsOn() override;
    void allLampsOff() override;
    void setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes) override;
    // Handed out as given, so a null passed to the constructor reaches the caller.
    ErrorManager* errors() override { return errors_; }
    void setBackupWriteEnabled(bool on) override;
    void inhibitSelectors() override;
    void stopPayout() override;
    void playErrorCueRepeating() override;
    void stopErrorCue() override;
    bool isAttendantPayPending() override;
    void completeAttendantPay() override;
    void updateSelectorLockouts() override;
    void recordTroubleReset() override;
    void resendButtonTexts() override;
    void getButtonTextBytes(std::uint32_t display, std::size_t capacity, std::uint8_t* out) override;
    void stopAllSounds() override;
    void applyTitleSettings() override;
    std::string mainBoardId() override;
    std::string localDateTime() override;
    void setExitAfterTestMenu() override;
    SystemMenuTest* createSystemMenuTest() override;

private:
    // The panel and boards are asked for on each call, not cached.
    DeviceRegistry* devices_;
    ErrorManager* errors_;
    SystemContext* system_;
    CoinMedalRoutine* coinMedal_;
};

} // namespace app
