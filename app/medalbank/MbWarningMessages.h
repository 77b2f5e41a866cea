// Which warning panel of the medal-bank window a front-end code or a card-reader error shows.
#pragma once

#include <cstdint>

namespace app {

// -1: no message.
int32_t warningMessageOf(uint32_t frontEndCode);
int32_t readerWarningOf(uint32_t readerError, bool medalBankInUse);
// The welcome screen's next notice from index on (0 to 6), or -1; depositRefusal and payRefusal are
// the parameter's words 0 and 1.
int32_t nextNotice(uint32_t index, uint32_t depositRefusal, uint32_t payRefusal);

}  // namespace app
