// Engine log messages as event-log reports through the log module.
#include "platform/OutputLogEventWin32.h"

#include "platform/PfLog.h"

namespace oreArcade2 {

bool OutputLogEventWin32::output(int level, const char* message)
{
    std::uint32_t type = PF_LOG_SUCCESS;
    switch (level) {
    case 0: type = PF_LOG_ERROR; break;
    case 1: type = PF_LOG_WARNING; break;
    case 2: type = PF_LOG_INFORMATION; break;
    default: break;
    }
    const PfLogEventInfo info = {"pf", type, 0, 0};
    pfLogSetEventInfo(&info);
    return pfLogReport(message) == PF_OK;
}

bool OutputLogEventWin32::outputWide(int, const char16_t*) { return false; }

} // namespace oreArcade2
