// Events over the Win32 event stand-in.
#include "flint/Event.h"

#include "win32/Handle.h"

namespace flint {

Event::Event(bool autoReset, bool signalled)
    : _handle(CreateEventA(nullptr, autoReset ? FALSE : TRUE, signalled ? TRUE : FALSE, nullptr)),
      _signalled(signalled && !autoReset), _autoReset(autoReset)
{
}

Event::~Event() { CloseHandle(_handle); }

void Event::set()
{
    ScopedLock lock(_lock);
    if (!_autoReset)
        _signalled = true;
    SetEvent(_handle);
}

void Event::reset()
{
    ScopedLock lock(_lock);
    ResetEvent(_handle);
    _signalled = false;
}

bool Event::wait(std::uint32_t timeout) { return WaitForSingleObject(_handle, timeout) != WAIT_TIMEOUT; }

bool Event::isSet()
{
    ScopedLock lock(_lock);
    return _signalled;
}

} // namespace flint
