// Threads over the C run-time thread creation of the Win32 stand-in.
#include "flint/Thread.h"

#include "win32/Handle.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace flint {

Thread::Thread() : _handle(INVALID_HANDLE_VALUE) {}

Thread::~Thread() { join(); }

bool Thread::start(Function function)
{
    setFunction(function);
    return start();
}

bool Thread::start()
{
    // A previous body is stopped and joined before the section is taken, so
    // its last requestStop can still enter the section.
    join();
    ScopedLock lock(_section);
    _stop.reset();
    _started.reset();
    _acknowledged.reset();
    _finished.reset();
    _running = true;
    unsigned id = 0;
    const std::uintptr_t handle = _beginthreadex(nullptr, _stackSize, &Thread::entry, this, 0, &id);
    if (handle == 0) {
        _running = false;
        return false;
    }
    _handle = reinterpret_cast<void*>(handle);
    SetThreadPriority(_handle, _priority);
    return _acknowledged.wait(kInfinite);
}

unsigned Thread::entry(void* self)
{
    Thread& thread = *static_cast<Thread*>(self);
    thread._threadId = GetCurrentThreadId();
    thread._started.set();
    thread._acknowledged.set();
    if (Function function = thread._function) {
        function(thread);
        thread._function = nullptr;
    } else {
        thread.run();
    }
    thread._finished.set();
    thread.requestStop();
    ore::Platform::freeThreadLocal();
    return 0;
}

void Thread::setFunction(Function function)
{
    ScopedLock lock(_section);
    _function = function;
}

bool Thread::join()
{
    ScopedLock lock(_section);
    requestStop();
    if (_handle == INVALID_HANDLE_VALUE || _threadId == GetCurrentThreadId())
        return false;
    void* handle = _handle;
    _handle = INVALID_HANDLE_VALUE;
    _threadId = kNoThread;
    bool ended = true;
    if (_running) {
        _section.leave();
        ended = WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0;
        _section.enter();
        _running = false;
    }
    CloseHandle(handle);
    return ended;
}

bool Thread::isStarted() { return _started.isSet(); }
bool Thread::isFinished() { return _finished.isSet(); }
bool Thread::isRunnable() { return !_stop.isSet(); }

void Thread::requestStop()
{
    ScopedLock lock(_section);
    ScopedLock wake(_lockObject.getSection());
    if (_threadId != kNoThread)
        _lockObject.notifyThread(_threadId);
    _stop.set();
}

void* Thread::getHandle()
{
    ScopedLock lock(_section);
    return _handle;
}

std::uint32_t Thread::getThreadId()
{
    ScopedLock lock(_section);
    return _threadId;
}

bool Thread::wait(std::uint32_t timeout)
{
    ScopedLock lock(_lockObject.getSection());
    if (!isRunnable())
        return true; // a stop already requested wakes at once
    return _lockObject.wait(timeout);
}

void Thread::notifyOne()
{
    ScopedLock lock(_lockObject.getSection());
    _lockObject.notifyOne();
}

void Thread::notifyAll()
{
    ScopedLock lock(_lockObject.getSection());
    _lockObject.notifyAll();
}

bool Thread::waitForStop(std::uint32_t timeout) { return _stop.wait(timeout); }

void sleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

} // namespace flint
