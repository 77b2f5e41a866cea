// Test aid: every log line written while a LogCapture lives, as "<level> <text>".
#pragma once

#include <string>
#include <vector>

#include "basalt/LoggerList.h"

namespace oreUtil {

class CapturingLogger : public ILogger {
public:
    CapturingLogger() : ILogger(0) {}
    bool output(int level, const char* message) override
    {
        messages.push_back(std::to_string(level) + " " + message);
        return true;
    }
    bool outputWide(int, const char16_t*) override { return false; }
    bool saw(const std::string& text) const
    {
        for (const std::string& m : messages)
            if (m.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> messages;
};

// Adds its logger to the engine's logger list for its lifetime. The list is attached for that
// time whatever an earlier test left (an engine end detaches it), and left as it was found, so
// what a test captures does not depend on the tests run before it.
struct LogCapture {
    LogCapture() : wasDetached(getLoggerList().getList() == nullptr)
    {
        getLoggerList().attach();
        LoggerList::add(getLoggerList(), &logger, keep);
    }
    ~LogCapture()
    {
        LoggerList::remove(getLoggerList(), &logger);
        if (wasDetached)
            getLoggerList().detach();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    CapturingLogger logger;

private:
    static void keep(ILogger*) {}
    bool wasDetached;
};

} // namespace oreUtil
