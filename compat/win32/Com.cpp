// COM start and end per thread (only the balance of starts and ends) and the task allocator.
#include "win32/Com.h"

#include <cstdlib>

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

LPVOID CoTaskMemAlloc(SIZE_T size)
{
    return std::malloc(size == 0 ? 1 : size); // a zero-byte block is still a block
}

void CoTaskMemFree(LPVOID block) { std::free(block); }

namespace win32 {
int comStartCount() { return tComStarts; }
} // namespace win32
