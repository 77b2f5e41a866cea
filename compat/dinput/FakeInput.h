// A scripted input backend for tests: devices whose keys, buttons, axes and losses a test sets.
#pragma once

#include "dinput/Backend.h"

#include <vector>

namespace dinput {

class FakeInput final : public Backend {
public:
    int addKeyboard();
    int addMouse();
    int addGamepad(const GUID& product);

    void setKey(int device, int scanCode, bool down);
    void setLost(int device, bool lost); // acquire and reads fail while lost
    void setMouseButtons(int device, unsigned buttons); // bit 0 left, 1 right, 2 middle
    void setMouseMotion(int device, LONG dx, LONG dy, LONG wheel);
    void setCursor(LONG x, LONG y); // client coordinates
    // Raw values of a gamepad, as its device reports them.
    void setAxis(int device, int axis, LONG value); // 0..5 X..Rz, 6 and 7 the sliders
    void setPov(int device, DWORD angle);
    void setButton(int device, int button, bool down);

    int getAcquireCount(int device) const;
    DWORD getCooperativeLevel(int device) const;

    int getDeviceCount() override { return int(_devices.size()); }
    bool getDeviceInfo(int device, DeviceInfo& info) override;
    bool acquire(int device, HWND window, DWORD cooperativeLevel) override;
    void unacquire(int device) override;
    bool readState(int device, void* state, LONG axisMin, LONG axisMax) override;
    bool getClientCursor(HWND window, POINT* point) override;

private:
    struct Device {
        DeviceInfo info{};
        bool lost = false;
        bool acquired = false;
        int acquires = 0;
        DWORD level = 0;
        unsigned char keys[256]{};
        unsigned buttons = 0;
        LONG motion[3]{};
        LONG axes[8]{};
        DWORD pov = 0xFFFFFFFFu;
        unsigned char padButtons[128]{};
    };
    Device* at(int device) { return device >= 0 && device < int(_devices.size()) ? &_devices[device] : nullptr; }

    std::vector<Device> _devices;
    POINT _cursor{0, 0};
};

} // namespace dinput
