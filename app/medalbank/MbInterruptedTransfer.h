// The transfer that a power failure interrupted: reported once at the next start as error 36 or 37.
#pragma once

#include "medalbank/MbGameContext.h"

#include <cstdint>
#include <string>

namespace app {

class BackupSysMeter;

struct InterruptedTransfer {
    uint32_t error = 0;  // 36 deposit, 37 pay, 0 none pending
};

// Moves a pending record into the history and says which error it stands for.
InterruptedTransfer takeInterruptedTransfer(BackupSysMeter& sysMeter);
// The two access texts of the newest history record, for error 36 + kind.
void formatInterruptedTransferTexts(BackupSysMeter& sysMeter, uint32_t& error, std::string& text1,
                                    std::string& text2);
// Raises the error of a pending record and sets its texts while error 36 or 37 is active.
void reportInterruptedTransfer(const MbGameContext& context);

}  // namespace app
