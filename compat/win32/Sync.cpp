// Events, waits on any mix of waitable handles, critical sections, interlocked ops.
#include "win32/Sync.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Wait_c.h"
#include "win32/Handle.h"

namespace {

class Event final : public win32::HandleObject {
public:
    Event(bool manualReset, bool initial) : _manualReset(manualReset), _signalled(initial) {}
    bool isWaitable() const override { return true; }
    bool isSignalled() const override { return _signalled; }
    void consume() override
    {
        if (!_manualReset)
            _signalled = false;
    }
    void set(bool on) { _signalled = on; }

private:
    bool _manualReset;
    bool _signalled; // guarded by the wait lock
};

Event* toEvent(HANDLE handle) { return dynamic_cast<Event*>(win32::fromHandle(handle)); }

} // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR)
{
    return win32::toHandle(new Event(manualReset != FALSE, initialState != FALSE));
}

HANDLE CreateEventW(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCWSTR)
{
    return CreateEventA(attributes, manualReset, initialState, nullptr);
}

static BOOL setEventState(HANDLE handle, bool on)
{
    Event* event = toEvent(handle);
    if (event == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(win32::WaitHub::instance().mutex);
    event->set(on);
    if (on)
        win32::notifyWaiters();
    return TRUE;
}

BOOL SetEvent(HANDLE event) { return setEventState(event, true); }
BOOL ResetEvent(HANDLE event) { return setEventState(event, false); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    if (win32::HandleObject* object = win32::fromHandle(handle); object != nullptr && object->waitsBySelf())
        return object->waitBySelf(milliseconds);
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    win32::HandleObject* objects[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = win32::fromHandle(handles[i]);
        if (objects[i] == nullptr || !objects[i]->isWaitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
    }

    win32::WaitHub& hub = win32::WaitHub::instance();
    std::unique_lock<std::mutex> lock(hub.mutex);
    auto ready = [&]() -> DWORD {
        if (waitAll) {
            for (DWORD i = 0; i < count; ++i)
                if (!objects[i]->isSignalled())
                    return WAIT_TIMEOUT;
            for (DWORD i = 0; i < count; ++i)
                objects[i]->consume();
            return WAIT_OBJECT_0;
        }
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->isSignalled()) {
                objects[i]->consume();
                return WAIT_OBJECT_0 + i;
            }
        }
        return WAIT_TIMEOUT;
    };

    DWORD result = ready();
    if (result != WAIT_TIMEOUT || milliseconds == 0)
        return result;
    if (milliseconds == INFINITE) {
        while ((result = ready()) == WAIT_TIMEOUT)
            hub.changed.wait(lock);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while ((result = ready()) == WAIT_TIMEOUT) {
        if (hub.changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return ready();
    }
    return result;
}

void InitializeCriticalSection(CRITICAL_SECTION* section)
{
    section->impl = new std::recursive_mutex;
    section->recursionCount = 0;
}

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD)
{
    InitializeCriticalSection(section);
    return TRUE;
}

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section)
{
    static_cast<std::recursive_mutex*>(section->impl)->lock();
    ++section->recursionCount;
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section)
{
    if (!static_cast<std::recursive_mutex*>(section->impl)->try_lock())
        return FALSE;
    ++section->recursionCount;
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section)
{
    --section->recursionCount;
    static_cast<std::recursive_mutex*>(section->impl)->unlock();
}


LONG InterlockedIncrement(volatile LONG* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(volatile LONG* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(volatile LONG* target, LONG value) { return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST); }
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand)
{
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
