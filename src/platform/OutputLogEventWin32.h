// The engine log's receiver that writes messages to the operating system's event log.
#pragma once

#include "basalt/ILogger.h"

namespace oreArcade2 {

// Registered by the arcade layer when its event-log option is on; the engine's
// logger list owns it from then on and deletes it when it is removed.
class OutputLogEventWin32 : public oreUtil::ILogger {
public:
    static constexpr std::uint32_t kPriority = 16;

    OutputLogEventWin32() : ILogger(kPriority) {}
    // Level 0 is reported as an error, 1 as a warning, 2 as information, any
    // other as success; true when the event log took it.
    bool output(int level, const char* message) override;
    bool outputWide(int level, const char16_t* message) override; // not supported: false
};

} // namespace oreArcade2
