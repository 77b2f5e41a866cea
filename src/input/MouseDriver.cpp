// The mouse driver: buttons with edges, the cursor in client coordinates, motion and the wheel.
#include "input/Input_c.h"

#include "input/Platform.h"

#include "dinput/DInput.h"

#include <cstring>

namespace amber {

namespace {

// Polls the attached mice into one record each, with buttons as bits, their press and release
// edges, the cursor, its motion since the last poll and the wheel. The wheel takes a path of its
// own: onMessage keeps the direction of a wheel message in _pendingWheel until update moves it
// into a record. The position is read from the window's cursor and not from the device. fetch
// copies the record whose index the handle carries.
constexpr UINT kMouseWheel = 522; // WM_MOUSEWHEEL

struct Found {
    GUID guids[MouseDriver::kMaxMice];
    int count = 0;
};

BOOL collect(const DIDEVICEINSTANCEA* instance, LPVOID context)
{
    auto* found = static_cast<Found*>(context);
    found->guids[found->count++] = instance->guidInstance;
    // Stopping as soon as the array is full keeps the next store inside guids.
    return found->count < MouseDriver::kMaxMice ? DIENUM_CONTINUE : DIENUM_STOP;
}

} // namespace

MouseDriver::~MouseDriver()
{
    for (IDirectInputDevice8A*& device : _devices)
        if (device != nullptr) {
            device->Unacquire();
            device->Release();
            device = nullptr;
        }
}

bool MouseDriver::initialize(const DriverSettings& settings)
{
    clear();
    _settings = settings;
    IDirectInput8A* input = amber::Platform::getDirectInput();
    if (input == nullptr)
        return false;
    Found found;
    input->EnumDevices(DI8DEVCLASS_POINTER, collect, &found, DIEDFL_ATTACHEDONLY);
    for (int i = 0; i < found.count; ++i) {
        IDirectInputDevice8A* device = nullptr;
        if (FAILED(input->CreateDevice(found.guids[i], &device, nullptr)))
            continue;
        device->SetDataFormat(amber::Platform::getMouseFormat());
        device->SetCooperativeLevel(settings.window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        // A mouse that could not be created is skipped, so the devices stay packed from index 0
        // and _count covers only usable ones.
        _devices[_count++] = device;
    }
    return _count > 0;
}

InputHandleAbstract* MouseDriver::createHandle(const std::uint32_t*)
{
    if (_count == 0)
        return nullptr;
    return new InputHandleMouse; // device 0
}

int MouseDriver::onMessage(UINT message, std::uintptr_t wParam, std::intptr_t)
{
    // The high word is signed: 0x0078 is 120 and gives 1, 0xFF88 is -120 and gives -1. A later
    // message replaces an earlier one that was not yet polled.
    if (message == kMouseWheel)
        _pendingWheel = std::int16_t(std::uint16_t(wParam >> 16)) > 0 ? 1 : -1;
    return 0;
}

void MouseDriver::update()
{
    for (int i = 0; i < _count; ++i) {
        MouseRecord& r = _records[i];
        DIMOUSESTATE state;
        if (FAILED(_devices[i]->Acquire()) || FAILED(_devices[i]->GetDeviceState(sizeof state, &state))) {
            // Position and held buttons stay as they were. The pending wheel is not used up here,
            // so it waits for a mouse that can be read.
            r.pressed = r.released = 0;
            r.dx = r.dy = 0;
            r.wheel = 0;
            continue;
        }
        std::uint32_t buttons = 0;
        for (int b = 0; b < 3; ++b)
            if ((state.rgbButtons[b] & 0x80) != 0)
                buttons |= 1u << b;
        POINT cursor{0, 0};
        dinput::getClientCursor(_settings.window, &cursor);
        // The scales must not be zero. With offset 100 and scale 2, cursor 301 gives 100.5, cut to
        // 100.
        auto x = std::int32_t((double(cursor.x) - _settings.offsetX) / _settings.scaleX);
        auto y = std::int32_t((double(cursor.y) - _settings.offsetY) / _settings.scaleY);
        r.dx = x - r.x;
        r.dy = y - r.y;
        r.x = x;
        r.y = y;
        r.wheel = _pendingWheel;
        _pendingWheel = 0;
        // Going from buttons 1 to 4 gives changed 5, pressed 4 and released 1.
        std::uint32_t changed = r.buttons ^ buttons;
        r.pressed = changed & buttons;
        r.released = changed & ~buttons;
        r.buttons = buttons;
    }
}

void MouseDriver::clear() { std::memset(_records, 0, sizeof _records); }

void MouseDriver::fetch(InputHandleAbstract* handle)
{
    if (handle == nullptr || handle->getDeviceIndex() >= std::uint32_t(kMaxMice))
        return;
    static_cast<InputHandleMouse*>(handle)->record() = _records[handle->getDeviceIndex()];
}

} // namespace amber
