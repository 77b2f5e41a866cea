// The SRAM module: driver queries at Init, then seek-and-transfer of whole sectors under the SRAM mutex.
#include "platform/PfSram.h"

#include "Device_c.h"
#include "win32/DeviceIo.h"
#include "win32/Mutex.h"

namespace {

constexpr DWORD kIoctlVersion = 0x9C406000u;
constexpr DWORD kIoctlSectorSize = 0x9C406004u;
constexpr const char* kMutexName = "Global\\PF_SRAM_MUTEX";

struct SramState {
    std::uint32_t initialised = 0;
    HANDLE device = INVALID_HANDLE_VALUE;
    std::uint64_t size = 0;
    std::uint32_t sectorSize = 0;
    HANDLE mutex = nullptr;
    std::uint32_t readWait = PF_SRAM_MUTEX_WAIT_MS;
    std::uint32_t writeWait = PF_SRAM_MUTEX_WAIT_MS;
    int debugLevel = 0;
};
SramState s_sram;

#define SRAM_DEBUG(...)                                                    \
    do {                                                                   \
        if (s_sram.debugLevel >= 1)                                        \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

HANDLE pfSramCreateMutex() { return pf::createWorldMutex(kMutexName, s_sram.debugLevel, "pfSramCreateMutex"); }

PfResult checkTransfer(std::uint32_t address, const void* buffer, std::uint32_t size, bool write)
{
    if (!s_sram.initialised) {
        SRAM_DEBUG("Not initialized.\n");
        return PF_ERR_NOT_INIT;
    }
    if (buffer == nullptr || size == 0 || size % s_sram.sectorSize != 0 || address % s_sram.sectorSize != 0) {
        if (write)
            SRAM_DEBUG("Illegal parameter(s). pSrc=0x%p Dst=0x%08x Size=0x%08x\n", buffer, address, size);
        else
            SRAM_DEBUG("Illegal parameter(s). Src=0x%08x pDst=0x%p Size=0x%08x\n", address, buffer, size);
        return PF_ERR_PARAM;
    }
    if (std::uint64_t(address) > s_sram.size - s_sram.sectorSize || std::uint64_t(address) + size > s_sram.size) {
        if (write)
            SRAM_DEBUG("Address range is invalid. Dst=0x%08x Size=0x%08x\n", address, size);
        else
            SRAM_DEBUG("Address range is invalid. Src=0x%08x Size=0x%08x\n", address, size);
        return PF_SRAM_ERR_RANGE;
    }
    return PF_OK;
}

PfResult takeMutex(std::uint32_t wait)
{
    switch (pf::waitMutex(s_sram.mutex, wait, s_sram.debugLevel, "pfSram")) {
    case pf::MutexWait::Acquired: return PF_OK;
    case pf::MutexWait::Timeout:
        SRAM_DEBUG("SRAM mutex not obtained within %u ms.\n", wait);
        return PF_SRAM_ERR_TIMEOUT;
    default: return PF_SRAM_ERR_DEVICE;
    }
}

PfResult giveMutex(PfResult result)
{
    if (!ReleaseMutex(s_sram.mutex)) {
        SRAM_DEBUG("ReleaseMutex Error(%ld).\n", long(GetLastError()));
        return PF_SRAM_ERR_DEVICE;
    }
    return result;
}

bool seek(std::uint32_t address)
{
    LONG high = 0;
    const DWORD low = SetFilePointer(s_sram.device, LONG(address), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        SRAM_DEBUG("SetFilePointer Error(%d).\n", int(GetLastError()));
        return false;
    }
    return true;
}

PfResult pfSramReadInternal(std::uint32_t address, void* destination, std::uint32_t size)
{
    PfResult result = takeMutex(s_sram.readWait);
    if (result != PF_OK)
        return result;
    if (!seek(address)) {
        result = PF_SRAM_ERR_DEVICE;
    } else {
        DWORD done = 0;
        if (!ReadFile(s_sram.device, destination, size, &done, nullptr) || done != size) {
            SRAM_DEBUG("ReadFile Error(%d).\n", int(GetLastError()));
            result = PF_SRAM_ERR_READ;
        }
    }
    return giveMutex(result);
}

PfResult pfSramWriteInternal(const void* source, std::uint32_t address, std::uint32_t size)
{
    PfResult result = takeMutex(s_sram.writeWait);
    if (result != PF_OK)
        return result;
    if (!seek(address)) {
        result = PF_SRAM_ERR_DEVICE;
    } else {
        DWORD done = 0;
        if (!WriteFile(s_sram.device, source, size, &done, nullptr) || done != size) {
            SRAM_DEBUG("WriteFile Error(%d).\n", int(GetLastError()));
            result = PF_SRAM_ERR_WRITE;
        }
    }
    return giveMutex(result);
}

PfResult initSteps()
{
    s_sram.mutex = pfSramCreateMutex();
    if (s_sram.mutex == nullptr) {
        SRAM_DEBUG("pfSramCreateMutex Error!! Error Code is %ld!!\n", long(GetLastError()));
        return PF_SRAM_ERR_DEVICE;
    }
    s_sram.device = CreateFileW(u"\\\\.\\vzsram", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (s_sram.device == INVALID_HANDLE_VALUE) {
        SRAM_DEBUG("CreateFileW Error!! Error Code is %ld!!\n", long(GetLastError()));
        return PF_SRAM_ERR_DEVICE;
    }
    std::uint32_t version = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(s_sram.device, kIoctlVersion, nullptr, 0, &version, 4, &returned, nullptr) || returned != 4) {
        SRAM_DEBUG("DeviceIoControl Error!! Error Code is %ld!!\n", long(GetLastError()));
        return PF_SRAM_ERR_DEVICE;
    }
    if ((version & 0xFFFFu) != 1) {
        SRAM_DEBUG("Sram Driver Protocol Mismatched. Detected Driver Version : 0x%08lx. Please Update Sram Driver or "
                   "User Program.\n",
                   static_cast<unsigned long>(version));
        return PF_SRAM_ERR_VERSION;
    }
    DISK_GEOMETRY geometry{};
    if (!DeviceIoControl(s_sram.device, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &geometry, sizeof(geometry),
                         &returned, nullptr) ||
        returned != sizeof(geometry))
        return PF_SRAM_ERR_DEVICE;
    s_sram.size = std::uint64_t(geometry.Cylinders.QuadPart) * geometry.TracksPerCylinder * geometry.SectorsPerTrack *
                  geometry.BytesPerSector;
    s_sram.sectorSize = geometry.BytesPerSector;
    if (s_sram.size == 0) {
        SRAM_DEBUG("Get Sram Size Error!!\n");
        return PF_SRAM_ERR_DEVICE;
    }
    std::uint32_t sector = 0;
    if (DeviceIoControl(s_sram.device, kIoctlSectorSize, nullptr, 0, &sector, 4, &returned, nullptr)) {
        if (returned != 4)
            return PF_SRAM_ERR_DEVICE;
        s_sram.sectorSize = sector;
    }
    if (s_sram.sectorSize > 2048 || s_sram.sectorSize == 0) {
        SRAM_DEBUG("Internal Error. sector size(%d)is too large.\n", int(s_sram.sectorSize));
        return PF_SRAM_ERR_DEVICE;
    }
    return PF_OK;
}

} // namespace

extern "C" {

PfResult pfSramInit(void)
{
    if (s_sram.initialised)
        return PF_ERR_ALREADY_INIT;
    s_sram.readWait = PF_SRAM_MUTEX_WAIT_MS;
    s_sram.writeWait = PF_SRAM_MUTEX_WAIT_MS;
    const PfResult result = initSteps();
    s_sram.initialised = 1;
    if (result != PF_OK)
        pfSramExit();
    return result;
}

PfResult pfSramExit(void)
{
    if (!s_sram.initialised)
        return PF_ERR_NOT_INIT;
    pf::closeHandle(&s_sram.device, INVALID_HANDLE_VALUE);
    pf::closeHandle(&s_sram.mutex, nullptr);
    s_sram.size = 0;
    s_sram.sectorSize = 0;
    s_sram.initialised = 0;
    return PF_OK;
}

PfResult pfSramRead(std::uint32_t address, void* destination, std::uint32_t size)
{
    const PfResult check = checkTransfer(address, destination, size, false);
    return check != PF_OK ? check : pfSramReadInternal(address, destination, size);
}

PfResult pfSramWrite(const void* source, std::uint32_t address, std::uint32_t size)
{
    const PfResult check = checkTransfer(address, source, size, true);
    return check != PF_OK ? check : pfSramWriteInternal(source, address, size);
}

std::uint64_t pfSramGetSize(void) { return s_sram.initialised ? s_sram.size : 0; }
std::uint32_t pfSramGetSectorSize(void) { return s_sram.initialised ? s_sram.sectorSize : 0; }

} // extern "C"
