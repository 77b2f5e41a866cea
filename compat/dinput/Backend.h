// The device source behind the DirectInput stand-in: the interface every input backend implements.
#pragma once

#include "win32/Guid.h"
#include "win32/Rect.h"
#include "win32/Types.h"

namespace dinput {

enum class DeviceKind : int { Keyboard, Mouse, Gamepad };

struct DeviceInfo {
    DeviceKind kind;
    GUID product;
    char name[64];
    int axisCount;   // gamepads: X, Y, Z, Rx, Ry, Rz, slider 0, slider 1 in this order
    int buttonCount;
    int povCount;
};

// Devices are numbered from 0 in the order the backend found them.
class Backend {
public:
    virtual ~Backend() = default;
    virtual int getDeviceCount() = 0;
    virtual bool getDeviceInfo(int device, DeviceInfo& info) = 0;
    // False while the device cannot be had (another owner, no focus, gone).
    virtual bool acquire(int device, HWND window, DWORD cooperativeLevel) = 0;
    virtual void unacquire(int device) = 0;
    // Fills the standard record of the device's kind: 256 key bytes, a
    // DIMOUSESTATE or a DIJOYSTATE2 (axes scaled to lMin..lMax).
    virtual bool readState(int device, void* state, LONG axisMin, LONG axisMax) = 0;
    virtual bool getClientCursor(HWND window, POINT* point) = 0;
};

// The backend that DirectInput objects created from now on use; null puts
// the SDL2 backend back. The caller keeps ownership.
void setBackend(Backend* backend);
Backend* getBackend();
// The SDL2 backend of the program.
Backend& sdlBackend();

} // namespace dinput
