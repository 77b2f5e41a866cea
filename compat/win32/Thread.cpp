// Threads over pthreads (stack size honoured, priority recorded) and TLS keys.
#include "win32/Thread.h"

#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Wait_c.h"
#include "win32/Handle.h"

namespace {

// Runs Win32-style threads on pthreads. CreateThread and _beginthreadex build a Thread, launch it
// and return its handle, while the new pthread enters through entry, records its kernel id, waits
// until it is no longer suspended, calls the start routine and then publishes the exit code. The
// suspended and finished flags, the exit code and the id are written under the WaitHub mutex, and
// notifyWaiters follows a change of either flag. Thread-local storage maps directly onto pthread
// keys, with the key itself as the index.
class Thread final : public win32::HandleObject {
public:
    Thread(LPTHREAD_START_ROUTINE start, LPVOID parameter, bool suspended)
        : _start(start), _parameter(parameter), _suspended(suspended)
    {
    }

    ~Thread() override
    {
        // After a failed pthread_create, _thread names no thread, so there is nothing to detach.
        if (_started) {
            // Closing a handle does not end the thread on Win32; let it run on.
            pthread_detach(_thread);
        }
    }

    bool launch(SIZE_T stackSize)
    {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // Zero leaves the attribute at the default stack size. pthread_attr_setstacksize refuses
        // anything below PTHREAD_STACK_MIN, so a request of 1 byte is raised to that minimum.
        if (stackSize != 0) {
            SIZE_T size = stackSize < SIZE_T(PTHREAD_STACK_MIN) ? SIZE_T(PTHREAD_STACK_MIN) : stackSize;
            pthread_attr_setstacksize(&attr, size);
        }
        int rc = pthread_create(&_thread, &attr, &Thread::entry, this);
        pthread_attr_destroy(&attr);
        if (rc != 0) {
            // pthread_create returns its error code and does not report through errno, hence the
            // mapping of rc.
            SetLastError(win32ErrorFromErrno(rc));
            return false;
        }
        _started = true;
        return true;
    }

    bool isWaitable() const override { return true; }
    bool isSignalled() const override { return _finished; }

    // Suspension is a flag, not a nesting count: the result is 1 if the thread was held and 0 if
    // it was already running, and one call releases it.
    DWORD resume()
    {
        std::lock_guard<std::mutex> lock(win32::WaitHub::instance().mutex);
        DWORD previous = _suspended ? 1 : 0;
        _suspended = false;
        win32::notifyWaiters();
        return previous;
    }

    DWORD id() const { return _id; }
    // Until the routine returns, the exit code reads as STILL_ACTIVE (259). A routine that itself
    // returns 259 can be told apart only by the boolean result.
    bool finished(DWORD* exitCode) const
    {
        std::lock_guard<std::mutex> lock(win32::WaitHub::instance().mutex);
        *exitCode = _finished ? _exitCode : STILL_ACTIVE;
        return _finished;
    }
    // Stored for GetThreadPriority; no scheduler call follows from it.
    int priority = THREAD_PRIORITY_NORMAL;

private:
    static void* entry(void* self)
    {
        auto* thread = static_cast<Thread*>(self);
        win32::WaitHub& hub = win32::WaitHub::instance();
        {
            std::unique_lock<std::mutex> lock(hub.mutex);
            // The id must be recorded before the suspension wait: CreateThread polls for it, and
            // would spin forever on a thread created suspended if the two steps were swapped.
            thread->_id = DWORD(syscall(SYS_gettid));
            // The condition is shared by the whole process, so a wake-up may concern another
            // object; the predicate sends the thread back to sleep until its own flag clears.
            hub.changed.wait(lock, [&] { return !thread->_suspended; });
        }
        // The hub lock is released here, so the routine can itself use functions that take it.
        DWORD code = thread->_start(thread->_parameter);
        std::lock_guard<std::mutex> lock(hub.mutex);
        thread->_exitCode = code;
        thread->_finished = true;
        win32::notifyWaiters();
        return nullptr;
    }

    pthread_t _thread{};
    LPTHREAD_START_ROUTINE _start;
    LPVOID _parameter;
    bool _suspended; // guarded by the wait lock
    bool _started = false;
    bool _finished = false;
    DWORD _exitCode = STILL_ACTIVE;
    // 0 means not recorded yet.
    DWORD _id = 0;
};

// A handle to another kind of object yields null through the dynamic_cast.
Thread* toThread(HANDLE handle) { return dynamic_cast<Thread*>(win32::fromHandle(handle)); }

struct CrtStart {
    unsigned (*start)(void*);
    void* parameter;
};

// Takes ownership of the heap-allocated CrtStart and frees it before the call, so it is released
// even if the routine never returns normally.
DWORD crtTrampoline(LPVOID p)
{
    CrtStart call = *static_cast<CrtStart*>(p);
    delete static_cast<CrtStart*>(p);
    return call.start(call.parameter);
}

// The pseudo handle of GetCurrentThread, as on Win32 a constant.
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(std::uintptr_t(-2));

} // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, DWORD* threadId)
{
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* thread = new Thread(start, parameter, (flags & CREATE_SUSPENDED) != 0);
    if (!thread->launch(stackSize)) {
        delete thread;
        return nullptr;
    }
    if (threadId != nullptr) {
        // The id is known once the thread has run its first lines.
        win32::WaitHub& hub = win32::WaitHub::instance();
        std::unique_lock<std::mutex> lock(hub.mutex);
        // The lock is dropped around each yield, because the new thread needs it to store its id.
        while (thread->id() == 0) {
            lock.unlock();
            sched_yield();
            lock.lock();
        }
        *threadId = thread->id();
    }
    return win32::toHandle(thread);
}

std::uintptr_t _beginthreadex(void*, unsigned stackSize, unsigned (*start)(void*), void* parameter, unsigned flags,
                              unsigned* threadId)
{
    if (start == nullptr)
        return 0;
    auto* call = new CrtStart{start, parameter};
    DWORD id = 0;
    // The id is requested only when the caller wants it, which spares the polling in CreateThread
    // otherwise.
    HANDLE handle = CreateThread(nullptr, stackSize, &crtTrampoline, call, flags, threadId ? &id : nullptr);
    if (handle == nullptr) {
        // No thread was started, so the trampoline will not free the pair.
        delete call;
        return 0;
    }
    if (threadId != nullptr)
        *threadId = id;
    return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD ResumeThread(HANDLE handle)
{
    Thread* thread = toThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return DWORD(-1);
    }
    return thread->resume();
}

BOOL SetThreadPriority(HANDLE handle, int priority)
{
    // The pseudo handle has no Thread object to hold a value; the request is accepted without
    // being stored.
    if (handle == kCurrentThread)
        return TRUE;
    Thread* thread = toThread(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle)
{
    Thread* thread = toThread(handle);
    return thread ? thread->priority : THREAD_PRIORITY_NORMAL;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode)
{
    Thread* thread = toThread(handle);
    if (thread == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->finished(exitCode);
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    // Asked on every lock of the sound engine; the kernel's id of a thread never changes.
    thread_local const DWORD id = DWORD(syscall(SYS_gettid));
    return id;
}
HANDLE GetCurrentThread() { return kCurrentThread; }

// Keys are created without a destructor, so values still set when a thread ends are not freed for
// it.
DWORD TlsAlloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0)
        return TLS_OUT_OF_INDEXES;
    return DWORD(key);
}

BOOL TlsFree(DWORD index) { return pthread_key_delete(pthread_key_t(index)) == 0 ? TRUE : FALSE; }
BOOL TlsSetValue(DWORD index, LPVOID value) { return pthread_setspecific(pthread_key_t(index), value) == 0 ? TRUE : FALSE; }
LPVOID TlsGetValue(DWORD index) { return pthread_getspecific(pthread_key_t(index)); }
