// The sound wrapper's clock, timer and recursive lock.
#include "media/XaSync.h"

#include "win32/Sync.h"
#include "win32/Thread.h"

// Measures time in the wrapper's milliseconds, and adds a count and an owner to a critical section
// so that unlock can refuse a thread that does not hold it.
void CXaTimer::start(std::uint64_t duration)
{
    startMs = CXaGetMilliseconds();
    durationMs = duration;
}

bool CXaTimer::isExpired() const
{
    // Started at 1000 with a duration of 300, the timer expires at 1300, that millisecond
    // included.
    return durationMs != 0 && CXaGetMilliseconds() >= startMs + durationMs;
}

std::uint32_t CXaTimer::elapsed() const
{
    return durationMs == 0 ? 0 : std::uint32_t(CXaGetMilliseconds() - startMs);
}

CXaCritSect::CXaCritSect()
{
    section_ = new CRITICAL_SECTION;
    InitializeCriticalSection(section_);
    state_ = 1;
}

CXaCritSect::~CXaCritSect()
{
    if (count_ == 0)
        DeleteCriticalSection(section_);
    delete section_;
}

bool CXaCritSect::lock(std::uint32_t wait)
{
    if (wait == 0) {
        if (!TryEnterCriticalSection(section_))
            return false;
    } else {
        EnterCriticalSection(section_);
    }
    // Only the outermost lock records the owner; nested locks just raise the count.
    if (count_ == 0)
        owner_ = GetCurrentThreadId();
    ++count_;
    return true;
}

bool CXaCritSect::unlock()
{
    if (count_ == 0)
        return true;
    if (owner_ != GetCurrentThreadId())
        return false;
    // The owner is cleared before leaving, while the section still keeps other threads out.
    if (--count_ == 0)
        owner_ = 0;
    LeaveCriticalSection(section_);
    return true;
}
