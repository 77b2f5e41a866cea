// COM start and end per thread: no apartments here, only the balance of starts and ends.
#include "win32/Com.h"

namespace {
thread_local int tComStarts = 0; // COM's own per-thread state
} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    return tComStarts++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (tComStarts > 0)
        --tComStarts;
}

namespace win32 {
int comStartCount() { return tComStarts; }
} // namespace win32
