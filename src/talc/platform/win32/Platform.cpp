// The interpreter lock over a Win32 critical section.
#include "talc/platform/win32/Platform.h"

#include "talc/Report_c.h"
#include "win32/Sync.h"

#include <new>

namespace talc {

namespace {
// Implements the interpreter lock as a CRITICAL_SECTION living in a block from the caller's
// reallocation hook. create must succeed before data() goes to the lock and unlock callbacks, and
// destroy must run before the Lock object dies, since the destructor only checks.
constexpr const char* kModule = "..\\..\\src\\talc\\platform\\win32\\Platform";
constexpr std::uint32_t kLockSize = sizeof(CRITICAL_SECTION);
} // namespace

Lock::~Lock()
{
    TALC_CHECK(kModule, _pData == nullptr, "_pData == NULL");
}

bool Lock::create(ReallocHook realloc, void* userData)
{
    // A repeated create keeps the existing section, so threads already using its address are
    // unaffected.
    if (_pData)
        return true;
    void* block = realloc(nullptr, 0, kLockSize, userData, "lock_data", 0);
    if (!block)
        return false;
    auto* section = new (block) CRITICAL_SECTION;
    InitializeCriticalSection(section);
    _pData = section;
    return true;
}

void Lock::destroy(FreeHook free, void* userData)
{
    if (!_pData)
        return;
    auto* section = static_cast<CRITICAL_SECTION*>(_pData);
    // The section is deleted while its memory is still owned; clearing _pData afterwards makes a
    // second destroy do nothing.
    DeleteCriticalSection(section);
    free(section, kLockSize, userData);
    _pData = nullptr;
}

void Lock::lock(void* pLockData)
{
    if (!TALC_CHECK(kModule, pLockData, "pLockData"))
        return;
    EnterCriticalSection(static_cast<CRITICAL_SECTION*>(pLockData));
}

void Lock::unlock(void* pLockData)
{
    if (!TALC_CHECK(kModule, pLockData, "pLockData"))
        return;
    LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(pLockData));
}

} // namespace talc
