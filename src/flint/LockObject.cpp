// Condition-style waiting on a queue of per-thread waiter events.
#include "flint/LockObject.h"

#include "win32/Thread.h"

namespace flint {

LockObject::LockObject() : _head(new Waiter), _tail(_head) {}

LockObject::~LockObject() { delete _head; }

bool LockObject::wait(std::uint32_t timeout)
{
    Waiter* waiter = new Waiter;
    if (waiter == nullptr)
        return true; // no memory to wait with: behave as a spurious wake-up
    waiter->threadId = GetCurrentThreadId();
    _tail->next = waiter;
    _tail = waiter;
    ++_count;

    _section.leave();
    const bool woken = waiter->event.wait(timeout);
    _section.enter();

    Waiter* before = _head;
    while (before->next != waiter)
        before = before->next;
    before->next = waiter->next;
    if (_tail == waiter)
        _tail = before;
    --_count;
    delete waiter;
    return woken;
}

void LockObject::wake(Waiter* waiter)
{
    waiter->notified = 1;
    waiter->event.set();
}

void LockObject::notifyOne()
{
    // The first waiter not yet woken: one that was woken but has not removed
    // itself yet must not swallow this notification.
    for (Waiter* w = _head->next; w != nullptr; w = w->next) {
        if (w->notified == 0) {
            wake(w);
            return;
        }
    }
}

void LockObject::notifyAll()
{
    for (Waiter* w = _head->next; w != nullptr; w = w->next)
        wake(w);
}

void LockObject::notifyThread(std::uint32_t threadId)
{
    for (Waiter* w = _head->next; w != nullptr; w = w->next) {
        if (w->threadId == threadId)
            wake(w);
    }
}

} // namespace flint
