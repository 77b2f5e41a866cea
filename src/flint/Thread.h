// Threads with stop, start and finish signalling and a condition-style wait.
#pragma once

#include "flint/CriticalSection.h"
#include "flint/Event.h"
#include "flint/LockObject.h"

#include <cstdint>

namespace flint {

// A subclass whose run() uses its own members joins in its own destructor:
// by the time ~Thread joins, the subclass part is gone.
class Thread : public ore::Platform {
public:
    using Function = void (*)(Thread& thread);

    Thread();
    virtual ~Thread(); // joins first
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The body; loops while isRunnable() in subclasses.
    virtual void run() {}
    // Runs function once instead of run, then starts.
    virtual bool start(Function function);
    // Stops and joins a running body first; true once the new thread runs.
    virtual bool start();
    virtual void setFunction(Function function);
    // Requests stop and waits for the end; false with no thread or from the
    // thread's own body.
    virtual bool join();
    virtual bool isStarted();
    virtual bool isFinished();
    virtual bool isRunnable();
    virtual void requestStop();
    virtual void* getHandle();             // all bits set when none
    virtual std::uint32_t getThreadId();   // all bits set when none
    // Condition-style wait on the thread's lock object; a stop request wakes it.
    virtual bool wait(std::uint32_t timeout);
    virtual void notifyOne();
    virtual void notifyAll();
    // True when the stop event was signalled within the timeout.
    virtual bool waitForStop(std::uint32_t timeout);

    void setStackSize(std::uint32_t bytes) { _stackSize = bytes; }
    std::uint32_t getStackSize() const { return _stackSize; }
    int getPriority() const { return _priority; }

private:
    static unsigned entry(void* self);

    void* _handle;
    std::uint32_t _threadId = kNoThread;
    Event _stop;
    Event _started;
    Event _acknowledged;
    Event _finished;
    CriticalSection _section; // serialises the operations
    LockObject _lockObject;
    Function _function = nullptr;
    bool _running = false;    // created and not yet joined
    std::uint32_t _stackSize = 0; // 0: the program's default
    int _priority = -1;       // below normal
};

// Suspends the calling thread; 0 gives up the rest of the time slice.
void sleep(std::uint32_t milliseconds);

} // namespace flint
