// DirectInput 8 stand-in: devices, data formats, cooperative levels and device states, over a backend.
#pragma once

#include "win32/Guid.h"
#include "win32/HResult.h"
#include "win32/Rect.h"
#include "win32/Types.h"

// Declares the part of the DirectInput 8 interface that callers compile against, with constants,
// records and abstract interfaces. A caller gets an IDirectInput8A from DirectInput8Create, lists
// devices through EnumDevices and passes a guidInstance or a system GUID to CreateDevice. On the
// device it sets the data format, optionally the level and range, then acquires it and reads
// states into one of the records below. Record layouts are part of the contract, because states
// are passed as a bare pointer and a size.
constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// Results.
constexpr HRESULT DI_OK = S_OK;
// A success code, so SUCCEEDED holds for it; only a direct comparison tells it from DI_OK.
constexpr HRESULT DI_NOEFFECT = S_FALSE;
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOTINITIALIZED = HRESULT(0x80070015u);
constexpr HRESULT DIERR_DEVICENOTREG = HRESULT(0x80040154u);
constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001Eu);
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000Cu);
constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005u);
// Returned by SetDataFormat while the device is acquired; call Unacquire before changing the
// format.
constexpr HRESULT DIERR_ACQUIRED = HRESULT(0x800700AAu);
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;

// Device classes and enumeration.
constexpr DWORD DI8DEVCLASS_ALL = 0;
constexpr DWORD DI8DEVCLASS_POINTER = 2;
constexpr DWORD DI8DEVCLASS_KEYBOARD = 3;
constexpr DWORD DI8DEVCLASS_GAMECTRL = 4;
constexpr DWORD DIEDFL_ALLDEVICES = 0x0;
constexpr DWORD DIEDFL_ATTACHEDONLY = 0x1;
// Callbacks return this to end an enumeration. The loops compare with zero, so any other value
// continues.
constexpr BOOL DIENUM_STOP = 0;
constexpr BOOL DIENUM_CONTINUE = 1;

constexpr DWORD DI8DEVTYPE_MOUSE = 0x12;
constexpr DWORD DI8DEVTYPE_KEYBOARD = 0x13;
constexpr DWORD DI8DEVTYPE_GAMEPAD = 0x15;

// Cooperative levels.
constexpr DWORD DISCL_EXCLUSIVE = 0x1;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x2;
constexpr DWORD DISCL_FOREGROUND = 0x4;
constexpr DWORD DISCL_BACKGROUND = 0x8;

// Data format flags and object types.
constexpr DWORD DIDF_ABSAXIS = 0x1;
constexpr DWORD DIDF_RELAXIS = 0x2;
// Zero, not a bit: it must be compared with ==, since a bit test against it is never true.
constexpr DWORD DIDFT_ALL = 0x0;
constexpr DWORD DIDFT_RELAXIS = 0x1;
constexpr DWORD DIDFT_ABSAXIS = 0x2;
// Both axis bits together, so a mask test accepts relative and absolute axes alike.
constexpr DWORD DIDFT_AXIS = 0x3;
constexpr DWORD DIDFT_PSHBUTTON = 0x4;
constexpr DWORD DIDFT_TGLBUTTON = 0x8;
constexpr DWORD DIDFT_BUTTON = 0xC;
constexpr DWORD DIDFT_POV = 0x10;
// Bits 8 to 23 hold the instance number; the type bits lie below them and DIDFT_OPTIONAL above.
constexpr DWORD DIDFT_ANYINSTANCE = 0x00FFFF00u;
constexpr DWORD DIDFT_OPTIONAL = 0x80000000u;
constexpr DWORD DIDFT_INSTANCEMASK = DIDFT_ANYINSTANCE;
// DIDFT_MAKEINSTANCE(3) is 0x300. With DIDFT_ABSAXIS added it is 0x302, from which
// DIDFT_GETINSTANCE returns 3. Numbers over 0xFFFF lose their upper bits and can't spill into the
// flags.
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFFu) << 8; }
constexpr DWORD DIDFT_GETINSTANCE(DWORD type) { return (type >> 8) & 0xFFFFu; }

constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPH_BYOFFSET = 1;
constexpr DWORD DIPH_BYID = 2;

// Object kinds named in data formats (values of this stand-in).
extern const GUID GUID_XAxis;
extern const GUID GUID_YAxis;
extern const GUID GUID_ZAxis;
extern const GUID GUID_RxAxis;
extern const GUID GUID_RyAxis;
extern const GUID GUID_RzAxis;
extern const GUID GUID_Slider;
extern const GUID GUID_Button;
extern const GUID GUID_Key;
extern const GUID GUID_POV;
// Properties.
extern const GUID DIPROP_RANGE;
// Devices of the system's kinds.
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
// The interface and class of CreateInstance.
extern const GUID IID_IDirectInput8A;
extern const GUID CLSID_DirectInput8;

struct DIOBJECTDATAFORMAT {
    const GUID* pguid; // null: any
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
};

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    // Size in bytes of the state record; it must equal the standard record of the device's kind or
    // SetDataFormat refuses the format.
    DWORD dwDataSize;
    DWORD dwNumObjs;
    DIOBJECTDATAFORMAT* rgodf;
};

struct DIDEVICEINSTANCEA {
    DWORD dwSize;
    GUID guidInstance;
    GUID guidProduct;
    DWORD dwDevType;
    CHAR tszInstanceName[260];
    CHAR tszProductName[260];
};

struct DIDEVICEOBJECTINSTANCEA {
    DWORD dwSize;
    GUID guidType;
    DWORD dwOfs;
    DWORD dwType;
    DWORD dwFlags;
    CHAR tszName[260];
};

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};

struct DIPROPRANGE {
    // Has to stay the first member: SetProperty receives a pointer to this header and casts it to
    // the whole record. Set diph.dwSize to the size of DIPROPRANGE, not of the header.
    DIPROPHEADER diph;
    LONG lMin;
    LONG lMax;
};

// The state records of the standard formats.
struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ; // wheel
    // 0x80 while a button is down, 0 otherwise.
    BYTE rgbButtons[4];
};
// Three LONGs of 4 bytes and four button bytes. GetDeviceState compares the caller's size with
// this.
static_assert(sizeof(DIMOUSESTATE) == 16);

// The first eight LONGs must stay together and in this order, as EnumObjects reports axis i at
// byte offset i * 4: the first slider, axis 6, is at 24.
struct DIJOYSTATE2 {
    LONG lX, lY, lZ;
    LONG lRx, lRy, lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4]; // hundredths of a degree clockwise from up; 0xFFFFFFFF centred
    BYTE rgbButtons[128];
    LONG lVX, lVY, lVZ, lVRx, lVRy, lVRz;
    LONG rglVSlider[2];
    LONG lAX, lAY, lAZ, lARx, lARy, lARz;
    LONG rglASlider[2];
    LONG lFX, lFY, lFZ, lFRx, lFRy, lFRz;
    LONG rglFSlider[2];
};
// 32 bytes of axes, 16 of POVs and 128 of buttons make 176; the three further groups of eight
// LONGs add 96.
static_assert(sizeof(DIJOYSTATE2) == 272);

using LPDIENUMDEVICESCALLBACKA = BOOL (*)(const DIDEVICEINSTANCEA* instance, LPVOID context);
using LPDIENUMDEVICEOBJECTSCALLBACKA = BOOL (*)(const DIDEVICEOBJECTINSTANCEA* object, LPVOID context);

// Lifetime goes through AddRef and Release; the protected destructor keeps callers from deleting
// through the interface.
struct IDirectInputDevice8A {
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) = 0;
    virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags) = 0;
    virtual HRESULT SetProperty(const GUID& property, const DIPROPHEADER* header) = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
    virtual HRESULT Poll() = 0;

protected:
    ~IDirectInputDevice8A() = default;
};

// Counted like the device interface. CreateDevice hands over a device with one reference, which
// the caller must release.
struct IDirectInput8A {
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT Initialize(HINSTANCE instance, DWORD version) = 0;
    virtual HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device, void* outer) = 0;
    virtual HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context, DWORD flags) = 0;

protected:
    ~IDirectInput8A() = default;
};

// Creates the DirectInput object over the installed backend (SDL2 unless a
// test installed another), already initialised with instance and version.
HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, const GUID& iid, void** out, void* outer);

namespace dinput {

// The system cursor in the window's client coordinates, as the backend sees it.
bool getClientCursor(HWND window, POINT* point);

} // namespace dinput
