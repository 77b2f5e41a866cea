// A mode test's control panel: the keys and zones pressed this frame, every other cabinet call a no-op.
#pragma once

#include <cstdint>
#include <set>

#include "framework/ModeCabinet.h"

namespace fwtest {

// The test fills and empties the set itself. Nothing here clears it between frames, so a number
// left in it counts as pressed again on the next frame.
struct KeyPanel final : app::ModeCabinet {
    std::set<std::int32_t> triggered;
    // No input is ever held down; a mode under test sees only the presses in the set.
    bool isInputOn(std::int32_t) override { return false; }
    bool isInputTriggered(std::int32_t i) override { return triggered.count(i) != 0; }
    void allLampsOn() override {}
    void allLampsOff() override {}
    void setButtonTextBytes(std::uint32_t, std::size_t, const std::uint8_t*) override {}
    // A mode that uses this panel runs without an error manager.
    app::ErrorManager* errors() override { return nullptr; }
    void setBackupWriteEnabled(bool) override {}
    void inhibitSelectors() override {}
    void stopPayout() override {}
    void playErrorCueRepeating() override {}
    void stopErrorCue() override {}
    bool isAttendantPayPending() override { return false; }
    void completeAttendantPay() override {}
    void updateSelectorLockouts() override {}
    void recordTroubleReset() override {}
    void resendButtonTexts() override {}
    void setExitAfterTestMenu() override {}
};

} // namespace fwtest
