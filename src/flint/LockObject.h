// A lock with condition-style waiting: waiters queue in order and are woken by notify.
#pragma once

#include "flint/CriticalSection.h"
#include "flint/Event.h"

#include <cstdint>

namespace flint {

class LockObject : public ore::Platform {
public:
    LockObject();
    virtual ~LockObject();
    LockObject(const LockObject&) = delete;
    LockObject& operator=(const LockObject&) = delete;

    std::uint32_t enter() { return _section.enter(); }
    void leave() { _section.leave(); }
    CriticalSection& getSection() { return _section; }

    // The caller has entered the section exactly once. Leaves it while
    // waiting and enters it again before returning; false only on time-out.
    bool wait(std::uint32_t timeout = kInfinite);
    // The caller holds the section; woken waiters remove themselves.
    void notifyOne();
    void notifyAll();
    void notifyThread(std::uint32_t threadId);
    int getWaiterCount() const { return _count; }

private:
    struct Waiter : ore::Platform {
        Event event;                     // manual-reset
        std::uint32_t notified = 0;      // set once woken, so notifyOne skips it
        std::uint32_t threadId = kNoThread;
        Waiter* next = nullptr;
    };
    void wake(Waiter* waiter);

    CriticalSection _section;
    Waiter* _head; // sentinel
    Waiter* _tail;
    int _count = 0;
};

} // namespace flint
