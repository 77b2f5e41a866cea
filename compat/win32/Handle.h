// Kernel-object handles: one base every stand-in object derives from.
#pragma once

#include "win32/Types.h"

BOOL CloseHandle(HANDLE handle);

namespace win32 {

// Base of every object a HANDLE points at. CloseHandle deletes it, so the
// destructor releases the Linux resource behind it.
class HandleObject {
public:
    virtual ~HandleObject();

    // Waitable objects answer true while signalled; a successful wait calls
    // consume() under the wait lock (auto-reset events reset, mutexes are taken).
    virtual bool isSignalled() const { return false; }
    virtual void consume() {}
    virtual bool isWaitable() const { return false; }

    // Objects whose state lives outside this process (named mutexes in shared
    // memory) cannot be woken through the wait lock; WaitForSingleObject hands
    // them the timeout and they wait by themselves.
    virtual bool waitsBySelf() const { return false; }
    virtual DWORD waitBySelf(DWORD /*milliseconds*/) { return WAIT_FAILED; }
};

inline HANDLE toHandle(HandleObject* object) { return object; }
HandleObject* fromHandle(HANDLE handle); // null for null or INVALID_HANDLE_VALUE

// Every waitable object changes state under this one lock and notifies it, so
// WaitForMultipleObjects can wait on any mix of objects. Stand-ins that add a
// waitable kind call these around their state changes.
void lockWaitState();
void unlockWaitState();
void notifyWaiters(); // call with the wait lock held

} // namespace win32
