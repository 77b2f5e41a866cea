// Device-interface enumeration (SetupDi*), over the interfaces device backends register.
#pragma once

#include "win32/Guid.h"
#include "win32/Types.h"

using HDEVINFO = void*;

constexpr DWORD DIGCF_PRESENT = 0x2;
constexpr DWORD DIGCF_DEVICEINTERFACE = 0x10;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;

struct SP_DEVINFO_DATA;

struct SP_DEVICE_INTERFACE_DATA {
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    std::uintptr_t Reserved;
};

// cbSize is sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W) (the fixed part); the
// path continues past the one declared character.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_W {
    DWORD cbSize;
    WCHAR DevicePath[1];
};

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* info, const GUID* interfaceGuid, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* data);
// With a null detail, reports the size needed in *required and fails with ERROR_INSUFFICIENT_BUFFER.
BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD detailSize,
                                      DWORD* required, SP_DEVINFO_DATA* info);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);

namespace win32 {
// A device backend announces an interface of a class with the device path
// that CreateFile opens (for example "\\?\root#vzsmbus#0000#{...}").
void registerDeviceInterface(const GUID& interfaceClass, const char* devicePath);
void unregisterDeviceInterface(const GUID& interfaceClass, const char* devicePath);
} // namespace win32
