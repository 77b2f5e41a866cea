// The engine log dispatcher: up to ten receivers in priority order.
#pragma once

#include "basalt/ILogger.h"

namespace oreUtil {

// Called instead of the receiver's destructor when a receiver is removed.
using LoggerRelease = void (*)(ILogger* logger);

class LoggerRegistry;

// The receiver table. Adding, removing and dispatching never allocate.
class LoggerList {
public:
    static constexpr int kMaxLoggers = 10;
    static constexpr int kThreshold = 2 + 1; // levels 0 to 2 are all delivered

    constexpr LoggerList() = default;
    LoggerList(const LoggerList&) = delete;
    LoggerList& operator=(const LoggerList&) = delete;

    // Both fail on a detached registry or a null receiver; add fails on a
    // full table. Removing ends the receiver's life (release or destructor).
    static bool add(LoggerRegistry& registry, ILogger* logger, LoggerRelease release);
    static bool remove(LoggerRegistry& registry, ILogger* logger);

    // Sends the message to every receiver in order; false when any failed.
    bool dispatch(int level, const char* message) const;

    int getCount() const { return _count; }
    int getThreshold() const { return _threshold; }
    ILogger* getLogger(int index) const { return index >= 0 && index < _count ? _entries[index].logger : nullptr; }

private:
    struct Entry {
        ILogger* logger = nullptr;
        LoggerRelease release = nullptr;
    };

    Entry _entries[kMaxLoggers]{};
    int _count = 0;
    int _threshold = kThreshold;
};

// The process-wide holder of the one list; detached after the engine ends,
// when every send is dropped and counts as delivered.
class LoggerRegistry {
public:
    explicit constexpr LoggerRegistry(LoggerList* list) : _list(list), _home(list) {}
    ~LoggerRegistry();
    LoggerRegistry(const LoggerRegistry&) = delete;
    LoggerRegistry& operator=(const LoggerRegistry&) = delete;

    LoggerList* getList() const { return _list; }
    void detach() { _list = nullptr; }
    void attach() { _list = _home; } // the engine starting again

private:
    LoggerList* _list;
    LoggerList* _home;
    ILogger* _slots[2] = {nullptr, nullptr}; // released at program end
};

LoggerRegistry& getLoggerList();

bool logError(const char* message);
bool logWarning(const char* message);
bool logInfo(const char* message);

} // namespace oreUtil
