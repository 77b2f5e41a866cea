// Handle ownership, the last-error slot and the shared wait lock.
#include "win32/Handle.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "Wait_c.h"

namespace win32 {

HandleObject::~HandleObject() = default;

HandleObject* fromHandle(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<HandleObject*>(handle);
}

WaitHub& WaitHub::instance()
{
    // Made once and never destroyed: threads may still be waiting on it when some thread calls
    // exit(), and a condition variable destroyed under its waiters blocks the exit for good.
    static WaitHub& hub = *new WaitHub;
    return hub;
}

void lockWaitState() { WaitHub::instance().mutex.lock(); }
void unlockWaitState() { WaitHub::instance().mutex.unlock(); }
void notifyWaiters() { WaitHub::instance().changed.notify_all(); }

} // namespace win32

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD win32ErrorFromErrno(int err)
{
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EAGAIN: return ERROR_IO_PENDING;
    default: return ERROR_GEN_FAILURE;
    }
}

BOOL CloseHandle(HANDLE handle)
{
    win32::HandleObject* object = win32::fromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete object;
    return TRUE;
}
