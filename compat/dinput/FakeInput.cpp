// The scripted input backend: device states that tests set, delivered through the DirectInput stand-in.
#include "dinput/FakeInput.h"

#include "dinput/DInput.h"

#include <cstdio>
#include <cstring>

namespace dinput {

namespace {

// Plays the part of input hardware from values that tests set in advance. The add methods append a
// device and return its number, the setters store raw values under that number, and readState
// turns them into the DirectInput record of the device's kind. Reads succeed only between acquire
// and unacquire and while the device is not lost. Setters ignore unknown device numbers. Gamepad
// axes are stored as -32767 to 32767 and scaled on reading: with a range of 0 to 65535, raw 0
// becomes 32767, as the division drops the half.
LONG scaleAxis(LONG raw, LONG axisMin, LONG axisMax)
{
    // Raw values are given in the range the system sets, -32,767 to 32,767;
    // other ranges are mapped linearly.
    if (axisMin == -32767 && axisMax == 32767)
        return raw;
    long long span = (long long)axisMax - axisMin;
    return LONG(axisMin + (long long)(raw + 32767) * span / 65534);
}

} // namespace

// The returned index is the number used by the setters and by the backend calls; devices are only
// appended, so earlier numbers stay valid.
int FakeInput::addKeyboard()
{
    Device d;
    d.info.kind = DeviceKind::Keyboard;
    std::snprintf(d.info.name, sizeof d.info.name, "Fake keyboard");
    _devices.push_back(d);
    return int(_devices.size()) - 1;
}

int FakeInput::addMouse()
{
    Device d;
    d.info.kind = DeviceKind::Mouse;
    d.info.buttonCount = 3;
    std::snprintf(d.info.name, sizeof d.info.name, "Fake mouse");
    _devices.push_back(d);
    return int(_devices.size()) - 1;
}

int FakeInput::addGamepad(const GUID& product)
{
    Device d;
    d.info.kind = DeviceKind::Gamepad;
    d.info.product = product;
    d.info.axisCount = 8;
    d.info.buttonCount = 16;
    d.info.povCount = 1;
    std::snprintf(d.info.name, sizeof d.info.name, "Fake gamepad");
    _devices.push_back(d);
    return int(_devices.size()) - 1;
}

void FakeInput::setKey(int device, int scanCode, bool down)
{
    // The key array has 256 entries, so other scan codes are ignored.
    if (Device* d = at(device); d != nullptr && scanCode >= 0 && scanCode < 256)
        d->keys[scanCode] = down ? 0x80 : 0;
}

// Losing a device also ends its acquisition. Clearing the flag does not restore it: readState
// keeps failing until acquire is called again.
void FakeInput::setLost(int device, bool lost)
{
    if (Device* d = at(device)) {
        d->lost = lost;
        if (lost)
            d->acquired = false;
    }
}

void FakeInput::setMouseButtons(int device, unsigned buttons)
{
    if (Device* d = at(device))
        d->buttons = buttons;
}

// Replaces the motion instead of adding to it. Reading does not clear it, so each read reports the
// same movement until it is set anew.
void FakeInput::setMouseMotion(int device, LONG dx, LONG dy, LONG wheel)
{
    if (Device* d = at(device)) {
        d->motion[0] = dx;
        d->motion[1] = dy;
        d->motion[2] = wheel;
    }
}

void FakeInput::setCursor(LONG x, LONG y) { _cursor = POINT{x, y}; }

void FakeInput::setAxis(int device, int axis, LONG value)
{
    if (Device* d = at(device); d != nullptr && axis >= 0 && axis < 8)
        d->axes[axis] = value;
}

// Passed on unscaled, in the units of rgdwPOV; 0xFFFFFFFF centres it.
void FakeInput::setPov(int device, DWORD angle)
{
    if (Device* d = at(device))
        d->pov = angle;
}

void FakeInput::setButton(int device, int button, bool down)
{
    if (Device* d = at(device); d != nullptr && button >= 0 && button < 128)
        d->padButtons[button] = down ? 0x80 : 0;
}

// Counts attempts, including those refused because the device was lost.
int FakeInput::getAcquireCount(int device) const
{
    return device >= 0 && device < int(_devices.size()) ? _devices[device].acquires : 0;
}

DWORD FakeInput::getCooperativeLevel(int device) const
{
    return device >= 0 && device < int(_devices.size()) ? _devices[device].level : 0;
}

bool FakeInput::getDeviceInfo(int device, DeviceInfo& info)
{
    Device* d = at(device);
    if (d == nullptr)
        return false;
    info = d->info;
    return true;
}

bool FakeInput::acquire(int device, HWND, DWORD cooperativeLevel)
{
    Device* d = at(device);
    if (d == nullptr)
        return false;
    // Count and level are recorded before the lost check, so a test can also see attempts that
    // failed.
    ++d->acquires;
    d->level = cooperativeLevel;
    if (d->lost)
        return false;
    d->acquired = true;
    return true;
}

void FakeInput::unacquire(int device)
{
    if (Device* d = at(device))
        d->acquired = false;
}

bool FakeInput::readState(int device, void* state, LONG axisMin, LONG axisMax)
{
    Device* d = at(device);
    if (d == nullptr || d->lost || !d->acquired)
        return false;
    // The state pointer carries no size; each case relies on the caller having checked it, as
    // GetDeviceState does.
    switch (d->info.kind) {
    case DeviceKind::Keyboard:
        std::memcpy(state, d->keys, 256);
        break;
    case DeviceKind::Mouse: {
        auto* mouse = static_cast<DIMOUSESTATE*>(state);
        std::memset(mouse, 0, sizeof *mouse);
        mouse->lX = d->motion[0];
        mouse->lY = d->motion[1];
        mouse->lZ = d->motion[2];
        // Bit i is button i: a mask of 5 presses buttons 0 and 2. The fourth byte stays 0 from the
        // memset.
        for (int i = 0; i < 3; ++i)
            mouse->rgbButtons[i] = (d->buttons >> i) & 1u ? 0x80 : 0;
        break;
    }
    case DeviceKind::Gamepad: {
        auto* pad = static_cast<DIJOYSTATE2*>(state);
        std::memset(pad, 0, sizeof *pad);
        // Same order as the axes EnumObjects lists, so setAxis(device, 6, value) moves the first
        // slider.
        LONG* axes[8] = {&pad->lX, &pad->lY, &pad->lZ, &pad->lRx, &pad->lRy, &pad->lRz, &pad->rglSlider[0], &pad->rglSlider[1]};
        for (int i = 0; i < 8; ++i)
            *axes[i] = scaleAxis(d->axes[i], axisMin, axisMax);
        pad->rgdwPOV[0] = d->pov;
        // The unused POVs must be set to centred, because the 0 left by the memset would mean up.
        pad->rgdwPOV[1] = pad->rgdwPOV[2] = pad->rgdwPOV[3] = 0xFFFFFFFFu;
        std::memcpy(pad->rgbButtons, d->padButtons, sizeof pad->rgbButtons);
        break;
    }
    }
    return true;
}

// The cursor is shared by all windows, and the point must not be null.
bool FakeInput::getClientCursor(HWND, POINT* point)
{
    *point = _cursor;
    return true;
}

} // namespace dinput
