// The keyboard driver: one keyboard polled by scan code into down, up and raw arrays with edges.
#include "input/Input_c.h"

#include "input/Platform.h"

#include "dinput/DInput.h"

#include <cstring>

namespace amber {

namespace {

// Turns one attached keyboard into a record of 256 keys, where each entry of down and up is 0
// outside that state, 1 on its first poll and 2 while it lasts. initialize takes the first
// keyboard the enumeration reports, update rewrites the shared _record at each poll, and fetch
// copies it into a handle of device 0. Without a device, createHandle gives null and update leaves
// the record alone.
struct Found {
    GUID instance{};
    bool any = false;
};

BOOL keepFirst(const DIDEVICEINSTANCEA* instance, LPVOID context)
{
    auto* found = static_cast<Found*>(context);
    found->instance = instance->guidInstance;
    found->any = true;
    return DIENUM_STOP; // one keyboard only
}

} // namespace

KeyboardDriver::~KeyboardDriver()
{
    if (_device != nullptr) {
        _device->Unacquire();
        _device->Release();
    }
}

bool KeyboardDriver::initialize(const DriverSettings& settings)
{
    clear();
    // This must follow clear(), which zeroes up. update turns a nonzero entry into 2 and only a
    // zero one into the edge value 1.
    std::memset(_record.up, 255, sizeof _record.up); // the first poll reports no release
    IDirectInput8A* input = amber::Platform::getDirectInput();
    if (input == nullptr)
        return false;
    Found found;
    input->EnumDevices(DI8DEVCLASS_KEYBOARD, keepFirst, &found, DIEDFL_ATTACHEDONLY);
    if (!found.any || FAILED(input->CreateDevice(found.instance, &_device, nullptr)))
        return false;
    _device->SetDataFormat(amber::Platform::getKeyboardFormat());
    _device->SetCooperativeLevel(settings.window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    return true;
}

InputHandleAbstract* KeyboardDriver::createHandle(const std::uint32_t*)
{
    if (_device == nullptr)
        return nullptr;
    return new InputHandleKeyboard; // device 0
}

void KeyboardDriver::update()
{
    if (_device == nullptr)
        return;
    std::uint8_t raw[256];
    // Acquiring at each poll lets a lost keyboard come back without a new initialize.
    if (FAILED(_device->Acquire()) || FAILED(_device->GetDeviceState(sizeof raw, raw))) {
        // Lost: what was an edge is now a held state, and no new edge comes.
        for (int i = 0; i < 256; ++i) {
            if (_record.down[i] != 0)
                _record.down[i] = 2;
            if (_record.up[i] != 0)
                _record.up[i] = 2;
        }
        return;
    }
    for (int i = 0; i < 256; ++i) {
        if ((raw[i] & 0x80) != 0) {
            _record.up[i] = 0;
            // The old value picks edge or hold: three polls with the key down give 1, 2, 2.
            _record.down[i] = _record.down[i] != 0 ? 2 : 1;
        } else {
            _record.down[i] = 0;
            _record.up[i] = _record.up[i] != 0 ? 2 : 1;
        }
    }
    std::memcpy(_record.raw, raw, sizeof raw);
}

void KeyboardDriver::clear() { std::memset(&_record, 0, sizeof _record); }

void KeyboardDriver::fetch(InputHandleAbstract* handle)
{
    if (handle == nullptr || handle->getDeviceIndex() != 0)
        return;
    // Only the index is checked, so the caller must pass a keyboard handle.
    static_cast<InputHandleKeyboard*>(handle)->record() = _record;
}

} // namespace amber
