// The lock that guards an interpreter shared by several threads.
#pragma once

#include "talc/Types.h"

namespace talc {

// One per interpreter made thread-safe. The lock is recursive for the thread
// that holds it: binding calls nest while a script runs under it.
class Lock {
public:
    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock(); // reports "_pData == NULL" when the lock still exists

    bool create(ReallocHook realloc, void* userData);
    void destroy(FreeHook free, void* userData);
    bool exists() const { return _pData != nullptr; }
    void* data() const { return _pData; }

    // The callbacks, taking the lock data.
    static void lock(void* pLockData);
    static void unlock(void* pLockData);

private:
    void* _pData = nullptr; // a CRITICAL_SECTION from the reallocation hook
};

} // namespace talc
