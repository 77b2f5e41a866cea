// Named mutexes shared between processes: recursive, robust against a holder that dies.
#pragma once

#include "win32/Types.h"

struct SECURITY_ATTRIBUTES;

constexpr DWORD ERROR_NOT_OWNER = 288;

// A named mutex lives in POSIX shared memory, so every process that opens the
// same name shares it. Waits report WAIT_ABANDONED when the previous owner
// ended (process or thread) while holding it; the caller then owns it.
// An unnamed mutex is private to the process. A "Global\" or "Local\" prefix
// is kept in the name; the environment variable MS_IPC_NAMESPACE (default
// "ms") separates unrelated runs, such as parallel test processes.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name);
HANDLE OpenMutexA(DWORD access, BOOL inherit, LPCSTR name); // ERROR_FILE_NOT_FOUND when no such mutex
BOOL ReleaseMutex(HANDLE mutex); // ERROR_NOT_OWNER when the calling thread does not own it

namespace win32 {
// Removes a name whose users all ended without closing it (a crashed or
// killed process leaves its count behind); handles still open keep working.
// Tests call it for their namespace when they finish.
void removeNamedMutex(const char* name);
} // namespace win32
