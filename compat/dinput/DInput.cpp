// The DirectInput objects of the stand-in: enumeration, devices, formats and states over the backend.
#include "dinput/DInput.h"

#include "dinput/Backend.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

// Identifiers of this stand-in: the fourth group spells the kind.
const GUID GUID_XAxis = {0x6D730001, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'A', 'X'}};
const GUID GUID_YAxis = {0x6D730002, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'A', 'Y'}};
const GUID GUID_ZAxis = {0x6D730003, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'A', 'Z'}};
const GUID GUID_RxAxis = {0x6D730004, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'R', 'X'}};
const GUID GUID_RyAxis = {0x6D730005, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'R', 'Y'}};
const GUID GUID_RzAxis = {0x6D730006, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'R', 'Z'}};
const GUID GUID_Slider = {0x6D730007, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'S', 'L'}};
const GUID GUID_Button = {0x6D730008, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'B', 'T'}};
const GUID GUID_Key = {0x6D730009, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'K', 'Y'}};
const GUID GUID_POV = {0x6D73000A, 0x0001, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'P', 'V'}};
const GUID DIPROP_RANGE = {0x6D730100, 0x0002, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'R', 'G'}};
const GUID GUID_SysKeyboard = {0x6D730200, 0x0003, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'K', 'B'}};
const GUID GUID_SysMouse = {0x6D730201, 0x0003, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'M', 'S'}};
const GUID IID_IDirectInput8A = {0x6D730300, 0x0004, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'I', '8'}};
const GUID CLSID_DirectInput8 = {0x6D730301, 0x0004, 0x0001, {'d', 'i', 'n', 'p', 'u', 't', 'C', '8'}};

namespace dinput {

namespace {

Backend* gBackend = nullptr; // installed by tests; null: SDL2

// Instance GUIDs carry the backend's device number.
GUID instanceOf(int device)
{
    // Only Data2 varies: device 3 gives Data2 = 3 while the other groups stay fixed. That lets
    // deviceOf get the number back without a table.
    return GUID{0x6D730400u, WORD(device), 0x0005, {'d', 'i', 'n', 'p', 'u', 't', 'D', 'V'}};
}

// Rebuilds the GUID from Data2 and compares all of it, so a foreign GUID is refused even if its
// Data2 looks like a device number. GUID_SysKeyboard has Data2 = 3 but a different first group, so
// it gives -1.
int deviceOf(const GUID& instance)
{
    GUID probe = instanceOf(instance.Data2);
    return probe == instance ? int(instance.Data2) : -1;
}

DWORD devTypeOf(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Keyboard: return DI8DEVTYPE_KEYBOARD;
    case DeviceKind::Mouse: return DI8DEVTYPE_MOUSE;
    default: return DI8DEVTYPE_GAMEPAD;
    }
}

// A class other than these four matches no device; EnumDevices then makes no callback and still
// returns DI_OK.
bool inClass(DeviceKind kind, DWORD deviceClass)
{
    switch (deviceClass) {
    case DI8DEVCLASS_ALL: return true;
    case DI8DEVCLASS_KEYBOARD: return kind == DeviceKind::Keyboard;
    case DI8DEVCLASS_POINTER: return kind == DeviceKind::Mouse;
    case DI8DEVCLASS_GAMECTRL: return kind == DeviceKind::Gamepad;
    default: return false;
    }
}

// The record size of each kind's standard format.
DWORD stateSizeOf(DeviceKind kind)
{
    // SetDataFormat and GetDeviceState both compare against these sizes, because the backend gets
    // a bare pointer and must rely on the caller's buffer having room for the whole record.
    switch (kind) {
    case DeviceKind::Keyboard: return 256;
    case DeviceKind::Mouse: return sizeof(DIMOUSESTATE);
    default: return sizeof(DIJOYSTATE2);
    }
}

// Follows the order of the first eight LONGs of DIJOYSTATE2, since EnumObjects derives the offset
// from the index. The last two entries share one GUID and differ only by offset and instance.
const GUID* const kAxisGuids[8] = {&GUID_XAxis, &GUID_YAxis, &GUID_ZAxis, &GUID_RxAxis,
                                   &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};

// One device with its own format, level, axis range and acquisition flag. A format must be set
// before Acquire, and states can be read only while acquired. It keeps a reference to the backend,
// which must therefore outlive it, but none to the DirectInput object that created it.
class Device final : public IDirectInputDevice8A {
public:
    Device(Backend& backend, int device, const DeviceInfo& info) : _backend(backend), _device(device), _info(info) {}

    HRESULT QueryInterface(const GUID&, void** out) override
    {
        if (out != nullptr)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++_references; }
    // The count starts at one for the creator. The result of the atomic decrement is kept in a
    // local, as the member is gone after the delete. Unacquire runs first so that the backend does
    // not keep a device acquired that has no owner; it does nothing if the device is not acquired.
    ULONG Release() override
    {
        ULONG left = --_references;
        if (left == 0) {
            Unacquire();
            delete this;
        }
        return left;
    }

    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override
    {
        if (info == nullptr)
            return DIERR_INVALIDPARAM;
        fillInstance(_device, _info, *info);
        return DI_OK;
    }

    // Describes axes only, and only for gamepads. Keyboards and mice succeed without a callback,
    // so a caller can't take DI_OK as proof that objects were found.
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) override
    {
        if (callback == nullptr)
            return DIERR_INVALIDPARAM;
        if (_info.kind != DeviceKind::Gamepad)
            return DI_OK;
        // DIDFT_ALL is zero and can't be found with a bit test, hence the separate comparison.
        // DIDFT_BUTTON (0xC) shares no bit with DIDFT_AXIS (0x3) and so lists nothing.
        bool axes = flags == DIDFT_ALL || (flags & DIDFT_AXIS) != 0;
        // The limit of 8 keeps the index inside kAxisGuids whatever axis count the backend
        // reports. Axis 2 gets offset 8 and type 0x202: instance 2 in the bits from 8 up, absolute
        // axis in the low ones.
        for (int i = 0; axes && i < _info.axisCount && i < 8; ++i) {
            DIDEVICEOBJECTINSTANCEA object{};
            object.dwSize = sizeof object;
            object.guidType = *kAxisGuids[i];
            object.dwOfs = DWORD(i * sizeof(LONG));
            object.dwType = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(DWORD(i));
            std::snprintf(object.tszName, sizeof object.tszName, "Axis %d", i);
            if (callback(&object, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header) override
    {
        // The size has to be checked before the cast below, or lMin and lMax could be read past
        // the end of a shorter property.
        if (header == nullptr || !(property == DIPROP_RANGE) || header->dwSize < sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        if (_info.kind != DeviceKind::Gamepad)
            return DIERR_UNSUPPORTED;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // Equal limits are refused too, so the backend can count on a span of at least one.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        // One range for every axis: the system sets the same on each.
        _axisMin = range->lMin;
        _axisMax = range->lMax;
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override
    {
        // A format is judged by its record size alone: 256 for a keyboard, 16 for a mouse, 272 for
        // a gamepad. The object list is not read, so states come in the standard layout.
        if (format == nullptr || format->dwDataSize != stateSizeOf(_info.kind))
            return DIERR_INVALIDPARAM;
        if (_acquired)
            return DIERR_ACQUIRED;
        _formatSet = true;
        return DI_OK;
    }

    // Needs exactly one flag of each pair: 0x6 (nonexclusive, foreground) passes, 0x3 fails on
    // both pairs. Window and level are only stored here and reach the backend with the next
    // successful pass into Acquire, so a change while acquired has no effect until then.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override
    {
        bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, shared = (flags & DISCL_NONEXCLUSIVE) != 0;
        bool foreground = (flags & DISCL_FOREGROUND) != 0, background = (flags & DISCL_BACKGROUND) != 0;
        if (exclusive == shared || foreground == background)
            return DIERR_INVALIDPARAM;
        _window = window;
        _level = flags;
        return DI_OK;
    }

    HRESULT Acquire() override
    {
        if (!_formatSet)
            return DIERR_INVALIDPARAM;
        // DI_NOEFFECT is a success code, so a caller may repeat Acquire without disturbing the
        // backend.
        if (_acquired)
            return DI_NOEFFECT;
        // A refusal leaves _acquired false, so the caller can simply try again later.
        if (!_backend.acquire(_device, _window, _level))
            return DIERR_OTHERAPPHASPRIO;
        _acquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override
    {
        if (!_acquired)
            return DI_NOEFFECT;
        _backend.unacquire(_device);
        _acquired = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, LPVOID data) override
    {
        if (data == nullptr || size != stateSizeOf(_info.kind))
            return DIERR_INVALIDPARAM;
        if (!_acquired)
            return DIERR_NOTACQUIRED;
        // The range goes along with each read, so a new DIPROP_RANGE applies from the next state
        // even while the device is acquired.
        if (!_backend.readState(_device, data, _axisMin, _axisMax)) {
            _acquired = false; // a lost device must be acquired again
            return DIERR_INPUTLOST;
        }
        return DI_OK;
    }

    // The backend is read in GetDeviceState, so there is nothing to fetch here. A loss is not
    // noticed by this call either; it shows up at the next GetDeviceState.
    HRESULT Poll() override { return _acquired ? DI_NOEFFECT : DIERR_NOTACQUIRED; }

    // Static so that EnumDevices can describe a device without creating it. Overwrites the whole
    // record, including the caller's dwSize; names longer than 259 characters are cut and stay
    // terminated.
    static void fillInstance(int device, const DeviceInfo& info, DIDEVICEINSTANCEA& out)
    {
        std::memset(&out, 0, sizeof out);
        out.dwSize = sizeof out;
        out.guidInstance = instanceOf(device);
        out.guidProduct = info.product;
        out.dwDevType = devTypeOf(info.kind);
        std::snprintf(out.tszInstanceName, sizeof out.tszInstanceName, "%s", info.name);
        std::snprintf(out.tszProductName, sizeof out.tszProductName, "%s", info.name);
    }

private:
    ~Device() = default;

    Backend& _backend;
    int _device;
    DeviceInfo _info;
    std::atomic<ULONG> _references{1};
    HWND _window = nullptr;
    DWORD _level = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool _formatSet = false;
    bool _acquired = false;
    LONG _axisMin = 0;
    LONG _axisMax = 65535; // DirectInput's range before it is set
};

// Finds and creates devices, but only after Initialize has accepted the version. Devices get the
// backend directly, so they remain usable after this object is released.
class DirectInput final : public IDirectInput8A {
public:
    explicit DirectInput(Backend& backend) : _backend(backend) {}

    HRESULT QueryInterface(const GUID& iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IDirectInput8A) {
            AddRef();
            *out = static_cast<IDirectInput8A*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++_references; }
    ULONG Release() override
    {
        ULONG left = --_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Initialize(HINSTANCE, DWORD version) override
    {
        if (version != DIRECTINPUT_VERSION)
            return DIERR_INVALIDPARAM;
        _initialised = true;
        return DI_OK;
    }

    HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device, void* outer) override
    {
        // A non-null outer asks for COM aggregation, which is refused.
        if (device == nullptr || outer != nullptr)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (!_initialised)
            return DIERR_NOTINITIALIZED;
        int number = -1;
        DeviceInfo info{};
        if (instance == GUID_SysKeyboard || instance == GUID_SysMouse) {
            DeviceKind kind = instance == GUID_SysKeyboard ? DeviceKind::Keyboard : DeviceKind::Mouse;
            // The system GUIDs stand for the lowest-numbered device of their kind. The loop must
            // stop at the match, because another getDeviceInfo call could overwrite info with a
            // different device.
            for (int i = 0; i < _backend.getDeviceCount() && number < 0; ++i)
                if (_backend.getDeviceInfo(i, info) && info.kind == kind)
                    number = i;
        } else {
            number = deviceOf(instance);
            // A well-formed instance GUID can still carry a number the backend does not know.
            if (number >= 0 && !_backend.getDeviceInfo(number, info))
                number = -1;
        }
        if (number < 0)
            return DIERR_DEVICENOTREG;
        *device = new Device(_backend, number, info);
        return DI_OK;
    }

    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD) override
    {
        if (callback == nullptr)
            return DIERR_INVALIDPARAM;
        if (!_initialised)
            return DIERR_NOTINITIALIZED;
        int count = _backend.getDeviceCount();
        for (int i = 0; i < count; ++i) {
            DeviceInfo info{};
            // Skipped devices keep their numbers, so guidInstance still leads CreateDevice to the
            // right one.
            if (!_backend.getDeviceInfo(i, info) || !inClass(info.kind, deviceClass))
                continue;
            // Lives for one pass of the loop; a callback that needs the data later must copy it.
            DIDEVICEINSTANCEA instance;
            Device::fillInstance(i, info, instance);
            if (callback(&instance, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

private:
    ~DirectInput() = default;

    Backend& _backend;
    std::atomic<ULONG> _references{1};
    bool _initialised = false;
};

} // namespace

// The pointer is not owned. Existing objects keep the backend they were created with; only later
// creations and cursor queries see the change, and null returns to SDL2.
void setBackend(Backend* backend) { gBackend = backend; }

Backend* getBackend() { return gBackend != nullptr ? gBackend : &sdlBackend(); }

bool getClientCursor(HWND window, POINT* point)
{
    // Null is stopped here because a backend may write through the pointer unchecked, as FakeInput
    // does.
    return point != nullptr && getBackend()->getClientCursor(window, point);
}

} // namespace dinput

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, const GUID& iid, void** out, void* outer)
{
    if (out == nullptr || outer != nullptr)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!(iid == IID_IDirectInput8A))
        return E_NOINTERFACE;
    auto* object = new dinput::DirectInput(*dinput::getBackend());
    HRESULT result = object->Initialize(instance, version);
    // Release drops the only reference and so deletes the object; the caller's pointer stays null.
    if (FAILED(result)) {
        object->Release();
        return result;
    }
    *out = static_cast<IDirectInput8A*>(object);
    return DI_OK;
}
