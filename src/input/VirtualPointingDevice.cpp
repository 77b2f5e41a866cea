// The pointing device: which handle may act as the pointer.
#include "input/VirtualPointingDevice.h"

#include "input/InputHandle.h"
#include "input/Input_c.h"

namespace amber {

// Decides whether a handle may act as the pointer by asking its driver for the device type. The
// earlier choice is dropped first, so a refused handle leaves null and kKindNone behind. A mouse
// or a pointer device is kept and returned; the handle is stored as a plain pointer and stays
// owned elsewhere.
InputHandleAbstract* VirtualPointingDevice::attach(InputHandleAbstract* handle)
{
    _handle = nullptr;
    _kind = kKindNone;
    if (handle == nullptr) {
        reportError("Handle is invalid.");
        return nullptr;
    }
    InputDriverAbstract* driver = handle->getDriver();
    if (driver == nullptr) {
        reportError("Handle is invalid (Driver not set).");
        reportWarning("The handle type cannot use PointingDevice.");
        return nullptr;
    }
    std::uint32_t type = 0, size = 0;
    std::uint32_t index = handle->getDeviceIndex();
    // The driver gets the handle's device index and writes its answer to type, which counts only
    // when the result is kRequestOk.
    int result = driver->requestControl(kRequestDeviceType, &index, sizeof index, &type, &size);
    if (result != kRequestOk) {
        reportWarning("The handle type cannot use PointingDevice.");
        return nullptr;
    }
    if (type == kDeviceMouse)
        _kind = kKindMouse;
    else if (type == kDevicePointer)
        _kind = kKindPointer;
    else
        reportError("The device is not supported as PointingDevice.");
    if (_kind != kKindNone)
        _handle = handle;
    return _handle;
}

} // namespace amber
