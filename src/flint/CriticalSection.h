// Counted critical sections and their scoped guard.
#pragma once

#include "basalt/Platform.h"

#include "win32/Sync.h"

#include <atomic>
#include <cstdint>

namespace flint {

constexpr std::uint32_t kNoThread = 0xFFFFFFFFu;

// A recursive lock that counts its entries, so a leave without an enter is
// caught and reported instead of corrupting the lock.
class CriticalSection : public ore::Platform {
public:
    CriticalSection();
    virtual ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Returns the calling thread's id.
    std::uint32_t enter();
    void leave();

    std::uint32_t getOwner() const { return _nOwner.load(std::memory_order_relaxed); }
    std::int32_t getLockCount() const { return _nLockCount.load(std::memory_order_relaxed); }

private:
    CRITICAL_SECTION _section;
    std::atomic<std::uint32_t> _nOwner{kNoThread}; // the thread that entered last
    std::atomic<std::int32_t> _nLockCount{0};      // entries not yet left
};

// Enters once on construction; leaves as often as it entered.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : _section(section), _count(1) { _section.enter(); }
    ~ScopedLock()
    {
        for (; _count > 0; --_count)
            _section.leave();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& _section;
    int _count;
};

} // namespace flint
