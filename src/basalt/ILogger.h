// The receiver interface of the engine log dispatcher.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace oreUtil {

// Log levels: a receiver gets every message at or below the list's threshold.
enum LogLevel : int {
    kLogError = 0,   // failed checks and errors
    kLogWarning = 1,
    kLogInformation = 2,
};

// A receiver of engine log messages. Messages arrive already formatted; they
// may come from several threads at once, so output must be thread-safe.
// Receivers are made with new (the engine allocator): removal deletes them.
class ILogger : public ore::Platform {
public:
    explicit ILogger(std::uint32_t priority) : _priority(priority) {}
    ILogger(const ILogger&) = delete;
    ILogger& operator=(const ILogger&) = delete;

    // Delivers one message; false when the receiver failed to write it.
    virtual bool output(int level, const char* message) = 0;
    // The wide-text form; no sender uses it and receivers may refuse it.
    virtual bool outputWide(int level, const char16_t* message) = 0;
    virtual ~ILogger() = default;

    std::uint32_t getPriority() const { return _priority; }

private:
    std::uint32_t _priority; // lower receives first
};

} // namespace oreUtil
