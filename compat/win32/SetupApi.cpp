// Device-interface sets: snapshots of the interfaces registered per class.
#include "win32/SetupApi.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Interface {
    GUID cls;
    std::string path;
};

struct Interfaces {
    std::mutex lock;
    std::vector<Interface> all;
    static Interfaces& instance()
    {
        static Interfaces interfaces;
        return interfaces;
    }
};

struct DeviceSet {
    std::vector<Interface> members;
};

const HDEVINFO kInvalidSet = INVALID_HANDLE_VALUE; // what a failed SetupDiGetClassDevs returns

} // namespace

namespace win32 {

void registerDeviceInterface(const GUID& interfaceClass, const char* devicePath)
{
    Interfaces& i = Interfaces::instance();
    std::lock_guard<std::mutex> guard(i.lock);
    i.all.push_back({interfaceClass, devicePath});
}

void unregisterDeviceInterface(const GUID& interfaceClass, const char* devicePath)
{
    Interfaces& i = Interfaces::instance();
    std::lock_guard<std::mutex> guard(i.lock);
    for (auto it = i.all.begin(); it != i.all.end(); ++it) {
        if (it->cls == interfaceClass && it->path == devicePath) {
            i.all.erase(it);
            return;
        }
    }
}

} // namespace win32

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR, HWND, DWORD flags)
{
    if (classGuid == nullptr || (flags & DIGCF_DEVICEINTERFACE) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return kInvalidSet;
    }
    auto* set = new DeviceSet;
    Interfaces& i = Interfaces::instance();
    std::lock_guard<std::mutex> guard(i.lock);
    for (const Interface& entry : i.all)
        if (entry.cls == *classGuid)
            set->members.push_back(entry);
    return set;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, SP_DEVINFO_DATA*, const GUID* interfaceGuid, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* data)
{
    if (handle == nullptr || handle == kInvalidSet || interfaceGuid == nullptr || data == nullptr ||
        data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* set = static_cast<DeviceSet*>(handle);
    DWORD n = 0;
    for (std::size_t k = 0; k < set->members.size(); ++k) {
        if (!(set->members[k].cls == *interfaceGuid))
            continue;
        if (n++ == index) {
            data->InterfaceClassGuid = *interfaceGuid;
            data->Flags = 1; // SPINT_ACTIVE
            data->Reserved = k + 1;
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO handle, SP_DEVICE_INTERFACE_DATA* data,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_W* detail, DWORD detailSize,
                                      DWORD* required, SP_DEVINFO_DATA*)
{
    if (handle == nullptr || handle == kInvalidSet || data == nullptr || data->Reserved == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* set = static_cast<DeviceSet*>(handle);
    if (data->Reserved > set->members.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string& path = set->members[data->Reserved - 1].path;
    const DWORD need = DWORD(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (path.size() + 1) * sizeof(WCHAR));
    if (required != nullptr)
        *required = need;
    if (detail == nullptr || detailSize < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (std::size_t k = 0; k < path.size(); ++k)
        detail->DevicePath[k] = WCHAR(static_cast<unsigned char>(path[k]));
    detail->DevicePath[path.size()] = 0;
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle)
{
    if (handle == nullptr || handle == kInvalidSet) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<DeviceSet*>(handle);
    return TRUE;
}
