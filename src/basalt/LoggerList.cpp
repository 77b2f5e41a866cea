// The engine log dispatcher's table, registry and send functions.
#include "basalt/LoggerList.h"

namespace oreUtil {
namespace {

// Constant-initialised, so the list exists before any static constructor
// sends a message, and no receiver table is ever allocated.
constinit LoggerList g_loggerList;
constinit LoggerRegistry g_loggerRegistry(&g_loggerList);

bool send(int level, const char* message)
{
    const LoggerList* list = g_loggerRegistry.getList();
    return list == nullptr || list->dispatch(level, message);
}

} // namespace

bool LoggerList::add(LoggerRegistry& registry, ILogger* logger, LoggerRelease release)
{
    LoggerList* list = registry.getList();
    if (list == nullptr || logger == nullptr || list->_count >= kMaxLoggers)
        return false;
    int at = list->_count++;
    // Insertion sort: move up only past strictly greater priorities, so equal
    // priorities keep their order of registration.
    while (at > 0 && list->_entries[at - 1].logger->getPriority() > logger->getPriority()) {
        list->_entries[at] = list->_entries[at - 1];
        --at;
    }
    list->_entries[at] = {logger, release};
    return true;
}

bool LoggerList::remove(LoggerRegistry& registry, ILogger* logger)
{
    LoggerList* list = registry.getList();
    if (list == nullptr || logger == nullptr)
        return false;
    int at = 0;
    while (at < list->_count && list->_entries[at].logger != logger)
        ++at;
    if (at == list->_count)
        return false;
    const Entry removed = list->_entries[at];
    for (; at + 1 < list->_count; ++at)
        list->_entries[at] = list->_entries[at + 1];
    list->_entries[--list->_count] = Entry{};
    if (removed.release != nullptr)
        removed.release(removed.logger);
    else
        delete removed.logger;
    return true;
}

bool LoggerList::dispatch(int level, const char* message) const
{
    if (level > _threshold)
        return true;
    bool delivered = true;
    for (int i = 0; i < _count; ++i) {
        if (!_entries[i].logger->output(level, message))
            delivered = false;
    }
    return delivered;
}

LoggerRegistry::~LoggerRegistry()
{
    for (ILogger*& slot : _slots) {
        delete slot;
        slot = nullptr;
    }
    _list = nullptr;
}

LoggerRegistry& getLoggerList() { return g_loggerRegistry; }

bool logError(const char* message) { return send(kLogError, message); }
bool logWarning(const char* message) { return send(kLogWarning, message); }
bool logInfo(const char* message) { return send(kLogInformation, message); }

} // namespace oreUtil
