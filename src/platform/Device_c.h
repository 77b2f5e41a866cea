// Private Part: the helpers the device modules share (named device mutexes, the SMBus driver's handle).
#pragma once

#include <cstdint>

#include "win32/Types.h"

namespace pf {

// Creates (or opens) a "Global\" device mutex usable by every user: a
// revision-1 descriptor whose access list grants the world synchronise and
// modify-state rights. Null on failure, after a debug line naming the step
// when debugLevel is 1 or more.
HANDLE createWorldMutex(const char* name, int debugLevel, const char* function);

// Opens the SMBus driver found by its device-interface class (interface
// index 0); INVALID_HANDLE_VALUE on failure.
HANDLE openSmbusDevice(bool overlapped, int debugLevel, const char* function);

// A wait on a device mutex: acquired (also when the previous owner died
// holding it), timed out or failed.
enum class MutexWait { Acquired, Timeout, Failed };
MutexWait waitMutex(HANDLE mutex, DWORD milliseconds, int debugLevel, const char* function);

void closeHandle(HANDLE* handle, HANDLE none);

} // namespace pf
