// COM start and end per thread: the count that CoInitializeEx and CoUninitialize keep.
#pragma once

#include "win32/HResult.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// S_OK for the first start on a thread, S_FALSE for each further one.
HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
void CoUninitialize();

// COM task memory: blocks that one side allocates and the other side frees
// (a bank buffer handed to the sound engine, a media type's format block).
// Null when no memory is left; freeing null does nothing.
LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID block);

namespace win32 {
// The calling thread's count of starts not yet ended.
int comStartCount();
} // namespace win32
