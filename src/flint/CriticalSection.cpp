// Counted critical sections over the Win32 critical section.
#include "flint/CriticalSection.h"

#include "flint/Channel_c.h"

#include "basalt/CheckReport.h"

#include "win32/Thread.h"

namespace flint {

CriticalSection::CriticalSection() { InitializeCriticalSection(&_section); }

CriticalSection::~CriticalSection()
{
    if (_nLockCount.load() != 0)
        ore::logFailedCheck(kThreadChannel, "CriticalSection : enter != leave.", "_nLockCount == 0",
                            "src/flint/CriticalSection", 48);
    DeleteCriticalSection(&_section);
}

std::uint32_t CriticalSection::enter()
{
    EnterCriticalSection(&_section);
    const std::uint32_t self = GetCurrentThreadId();
    _nOwner.store(self, std::memory_order_relaxed);
    _nLockCount.fetch_add(1, std::memory_order_relaxed);
    return self;
}

void CriticalSection::leave()
{
    // An unmatched leave is reported and ignored: the count stays at 0 and
    // the lock is not released more often than it was taken.
    if (_nLockCount.load() <= 0) {
        ore::logFailedCheck(kThreadChannel, "CriticalSection::leave() : enter == 0.", "_nLockCount > 0",
                            "src/flint/CriticalSection", 66);
        return;
    }
    if (_nLockCount.fetch_sub(1, std::memory_order_relaxed) == 1)
        _nOwner.store(kNoThread, std::memory_order_relaxed);
    LeaveCriticalSection(&_section);
}

} // namespace flint
