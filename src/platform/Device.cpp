// The device modules' shared helpers: world-usable named mutexes, bounded mutex waits, the SMBus driver path.
#include "Device_c.h"

#include <cstring>

#include "platform/PfCommon.h"
#include "win32/DeviceIo.h"
#include "win32/Guid.h"
#include "win32/Mutex.h"
#include "win32/Security.h"
#include "win32/SetupApi.h"
#include "win32/Sync.h"

namespace pf {

namespace {
// {5c49e1fe-3fec-4b8d-a4b5-76be7025d842}
constexpr GUID kSmbusInterface = {0x5c49e1fe, 0x3fec, 0x4b8d, {0xa4, 0xb5, 0x76, 0xbe, 0x70, 0x25, 0xd8, 0x42}};
constexpr std::size_t kMaxPath = 259;
} // namespace

HANDLE createWorldMutex(const char* name, int debugLevel, const char* function)
{
    SECURITY_DESCRIPTOR sd;
    if (!InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "InitializeSecurityDescriptor Error(%ld).\n", long(GetLastError()));
        return nullptr;
    }
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "AllocateAndInitializeSid Error(%ld).\n", long(GetLastError()));
        return nullptr;
    }
    alignas(8) std::uint8_t aclBuffer[64];
    PACL acl = reinterpret_cast<PACL>(aclBuffer);
    HANDLE mutex = nullptr;
    if (!InitializeAcl(acl, sizeof(aclBuffer), ACL_REVISION)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "InitializeAcl Error(%ld).\n", long(GetLastError()));
    } else if (!AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE | MUTEX_MODIFY_STATE, everyone)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "AddAccessAllowedAce Error(%ld).\n", long(GetLastError()));
    } else if (!SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "SetSecurityDescriptorDacl Error(%ld).\n", long(GetLastError()));
    } else {
        SECURITY_ATTRIBUTES sa = {12, &sd, FALSE}; // the 32-bit record's length
        mutex = CreateMutexA(&sa, FALSE, name);
        if (mutex == nullptr && debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "CreateMutex Error(%ld).\n", long(GetLastError()));
    }
    FreeSid(everyone);
    return mutex;
}

HANDLE openSmbusDevice(bool overlapped, int debugLevel, const char* function)
{
    HDEVINFO set = SetupDiGetClassDevsW(&kSmbusInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "SetupDiGetClassDevs Error(%ld).\n", long(GetLastError()));
        return INVALID_HANDLE_VALUE;
    }
    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof(data);
    if (!SetupDiEnumDeviceInterfaces(set, nullptr, &kSmbusInterface, 0, &data)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "SetupDiEnumDeviceInterfaces Error(%ld).\n", long(GetLastError()));
        SetupDiDestroyDeviceInfoList(set);
        return INVALID_HANDLE_VALUE;
    }
    alignas(8) std::uint8_t detailBuffer[sizeof(DWORD) + (kMaxPath + 1) * sizeof(WCHAR)];
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(detailBuffer);
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    DWORD required = 0;
    if (!SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof(detailBuffer), &required, nullptr)) {
        if (debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "SetupDiGetClassDevs Error(%ld).\n", long(GetLastError()));
        SetupDiDestroyDeviceInfoList(set);
        return INVALID_HANDLE_VALUE;
    }
    SetupDiDestroyDeviceInfoList(set);
    return CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
}

MutexWait waitMutex(HANDLE mutex, DWORD milliseconds, int debugLevel, const char* function)
{
    const DWORD r = WaitForSingleObject(mutex, milliseconds);
    if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED) {
        // An abandoned mutex is ours now; whatever its owner left half-done is
        // covered by the records' check words.
        if (r == WAIT_ABANDONED && debugLevel >= 1)
            pfiDebugPrintf(function, __LINE__, "Mutex was abandoned by its previous owner.\n");
        return MutexWait::Acquired;
    }
    if (r == WAIT_TIMEOUT)
        return MutexWait::Timeout;
    if (debugLevel >= 1)
        pfiDebugPrintf(function, __LINE__, "WaitForSingleObject Error(%ld). Return Value is %d.\n",
                       long(GetLastError()), int(r));
    return MutexWait::Failed;
}

void closeHandle(HANDLE* handle, HANDLE none)
{
    if (*handle != none && *handle != nullptr && *handle != INVALID_HANDLE_VALUE)
        CloseHandle(*handle);
    *handle = none;
}

} // namespace pf
