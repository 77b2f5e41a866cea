// The cabinet's fixed table of numbered errors.
#pragma once

#include <cstdint>

namespace app {

struct ErrorTableRow {
    std::uint32_t level; // 0 and 1 open the error overlay, 2 is a notice
    std::int32_t code;   // the number the error screens and logs show
    const char* defaultText;
};

constexpr std::uint32_t kErrorCount = 38;
extern const ErrorTableRow ErrorTable[kErrorCount];

// Rows raised by name elsewhere in the cabinet code.
enum ErrorIndex : std::uint32_t {
    ErrorHighCpuTemperature = 0,
    ErrorTooHighCpuTemperature = 1,
    ErrorBackupNotStored = 2,
    ErrorBackupDataBad = 3,
    ErrorSoftVersionChanged = 4,
    ErrorSoftSubVersionChanged = 5,
    ErrorGameSettingChanged = 6,
    ErrorBackupManualClear = 7,
    ErrorIoBoardFirst = 8,
    ErrorCpBoardFirst = 25,
    ErrorTouchPanelTimeout = 34,
    ErrorTouchPanelError01 = 35,
    ErrorMedalBankDeposit = 36,
    ErrorMedalBankPayout = 37,
};

// A row its cause clears once it is gone (the backup stores frames again); every other row
// is latched until the reset key or SERVICE.
constexpr bool errorClearsItself(std::uint32_t row) { return row == ErrorBackupNotStored; }

} // namespace app
