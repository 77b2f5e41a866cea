// The DIP-switch module: expander register transactions, and the push-switch read split over two frames.
#include "platform/PfDipsw.h"

#include <cstring>

#include "Device_c.h"
#include "platform/PfSmbus.h"
#include "win32/DeviceIo.h"
#include "win32/Mutex.h"
#include "win32/Sync.h"

namespace {

constexpr std::uint8_t kExpanderAddress = 0x20;
constexpr DWORD kMutexWait = 256;
constexpr const char* kMutexName = "Global\\PF_PCA9535_MUTEX";
constexpr std::uint32_t kKindPushsw = 2;

// Expander registers.
enum : std::uint8_t { kInput0 = 0, kInput1 = 1, kOutput1 = 3, kPolarity0 = 4, kPolarity1 = 5 };

struct DipswState {
    std::uint32_t initialised = 0;
    HANDLE mutex = nullptr;
    HANDLE device = INVALID_HANDLE_VALUE;
    std::uint8_t address = kExpanderAddress;
    std::uint8_t savedPolarity0 = 0;
    std::uint8_t savedPolarity1 = 0;
    bool polaritySaved = false; // Init read (and changed) registers 4 and 5: Exit restores them
    PfSmbusRequest request{};
    std::uint32_t pending = 0;
    std::uint32_t requestKind = 0;
    OVERLAPPED overlapped{};
    int debugLevel = 0;
};
DipswState s_dipsw;

#define DIPSW_DEBUG(...)                                                   \
    do {                                                                   \
        if (s_dipsw.debugLevel >= 1)                                       \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

std::uint8_t pushBits(std::uint8_t port1)
{
    std::uint8_t bits = 0;
    if ((port1 & 0x04) == 0)
        bits |= PF_PUSHSW_1;
    if ((port1 & 0x08) == 0)
        bits |= PF_PUSHSW_2;
    return bits;
}

PfResult pfDipswVzsmbusStatusCheck(std::uint8_t status)
{
    if (status != 0) {
        DIPSW_DEBUG("vzsmbus status error(%ld).\n", long(status));
        return PF_DIPSW_ERR_DEVICE;
    }
    return PF_OK;
}

// One synchronous transaction through the overlapped handle. The wait for
// the driver is bounded: a request that does not finish is cancelled.
PfResult transaction(PfSmbusRequest* request)
{
    DWORD returned = 0;
    if (!DeviceIoControl(s_dipsw.device, IOCTL_VZSMBUS_REQUEST, request, sizeof(*request), request, sizeof(*request),
                         &returned, &s_dipsw.overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            DIPSW_DEBUG("DeviceIoControl Error(%ld).\n", long(GetLastError()));
            return PF_DIPSW_ERR_DEVICE;
        }
        if (WaitForSingleObject(s_dipsw.overlapped.hEvent, PF_DIPSW_TRANSACTION_WAIT_MS) != WAIT_OBJECT_0) {
            CancelIo(s_dipsw.device);
            DIPSW_DEBUG("DeviceIoControl did not complete within %u ms.\n", PF_DIPSW_TRANSACTION_WAIT_MS);
            return PF_DIPSW_ERR_DEVICE;
        }
    } else {
        WaitForSingleObject(s_dipsw.overlapped.hEvent, 0); // consume the completion of a synchronous answer
    }
    return pfDipswVzsmbusStatusCheck(request->status);
}

PfResult pfDipswReadByteInternal(std::uint8_t reg, std::uint8_t* value)
{
    PfSmbusRequest request{};
    request.command = PF_SMBUS_READ_BYTE_DATA;
    request.address = s_dipsw.address;
    request.reg = reg;
    const PfResult r = transaction(&request);
    if (r == PF_OK)
        *value = request.data[0];
    return r;
}

PfResult pfDipswWriteByteInternal(std::uint8_t reg, std::uint8_t value)
{
    PfSmbusRequest request{};
    request.command = PF_SMBUS_WRITE_BYTE_DATA;
    request.address = s_dipsw.address;
    request.reg = reg;
    request.data[0] = value;
    request.data[1] = 0xFF;
    return transaction(&request);
}

// Try the mutex without waiting: the frame must never wait for another process.
PfResult tryMutex()
{
    switch (pf::waitMutex(s_dipsw.mutex, 0, s_dipsw.debugLevel, "pfDipsw")) {
    case pf::MutexWait::Acquired: return PF_OK;
    case pf::MutexWait::Timeout: return PF_DIPSW_ERR_LOCKED;
    default: return PF_DIPSW_ERR_DEVICE;
    }
}

PfResult releaseMutex(PfResult result)
{
    if (!ReleaseMutex(s_dipsw.mutex)) {
        DIPSW_DEBUG("ReleaseMutex Error(%d).\n", int(GetLastError()));
        return PF_DIPSW_ERR_DEVICE;
    }
    return result;
}

PfResult pfDipswReadByte(std::uint8_t reg, std::uint8_t* value)
{
    const PfResult m = tryMutex();
    if (m != PF_OK)
        return m;
    return releaseMutex(pfDipswReadByteInternal(reg, value));
}

PfResult pfDipswReadByteInternalEx(std::uint8_t reg)
{
    if (s_dipsw.pending)
        return PF_DIPSW_ERR_OUTSTANDING;
    std::memset(&s_dipsw.request, 0, sizeof(s_dipsw.request));
    s_dipsw.request.command = PF_SMBUS_READ_BYTE_DATA;
    s_dipsw.request.address = s_dipsw.address;
    s_dipsw.request.reg = reg;
    DWORD returned = 0;
    if (DeviceIoControl(s_dipsw.device, IOCTL_VZSMBUS_REQUEST, &s_dipsw.request, sizeof(s_dipsw.request),
                        &s_dipsw.request, sizeof(s_dipsw.request), &returned, &s_dipsw.overlapped) ||
        GetLastError() == ERROR_IO_PENDING) {
        s_dipsw.pending = 1;
        return PF_OK;
    }
    DIPSW_DEBUG("DeviceIoControl Error(%ld).\n", long(GetLastError()));
    return PF_DIPSW_ERR_DEVICE;
}

PfResult pfDipswRequestReadByte(std::uint8_t reg)
{
    if (s_dipsw.device == INVALID_HANDLE_VALUE)
        return PF_DIPSW_ERR_DEVICE;
    const PfResult m = tryMutex();
    if (m != PF_OK)
        return m;
    const PfResult r = pfDipswReadByteInternalEx(reg);
    if (r != PF_OK) {
        DIPSW_DEBUG("pfDipswReadByteInternalEx Error!!!\n");
        releaseMutex(r);
        return r;
    }
    return PF_OK; // the mutex stays held while the request runs
}

PfResult pfDipswResponseInternalEx(std::uint32_t timeoutMs)
{
    if (!s_dipsw.pending)
        return PF_DIPSW_ERR_NO_REQUEST;
    const DWORD w = WaitForSingleObject(s_dipsw.overlapped.hEvent, timeoutMs);
    if (w == WAIT_TIMEOUT)
        return PF_BUSY;
    if (w != WAIT_OBJECT_0) {
        DIPSW_DEBUG("WaitForSingleObject(DeviceIoControl) Error(%ld).\n", long(GetLastError()));
        // Cancel the request: left outstanding, it would refuse every later one.
        CancelIo(s_dipsw.device);
        s_dipsw.pending = 0;
        return PF_DIPSW_ERR_DEVICE;
    }
    s_dipsw.pending = 0;
    if (s_dipsw.overlapped.Internal != ERROR_SUCCESS)
        return PF_DIPSW_ERR_DEVICE;
    return pfDipswVzsmbusStatusCheck(s_dipsw.request.status);
}

PfResult pfDipswResponse(std::uint32_t timeoutMs)
{
    if (s_dipsw.device == INVALID_HANDLE_VALUE)
        return PF_DIPSW_ERR_DEVICE;
    const PfResult r = pfDipswResponseInternalEx(timeoutMs);
    if (r == PF_BUSY)
        return r;
    const PfResult released = releaseMutex(r);
    return r != PF_OK ? r : released;
}

PfResult initSteps()
{
    s_dipsw.mutex = pf::createWorldMutex(kMutexName, s_dipsw.debugLevel, "pfDipswCreateMutex");
    if (s_dipsw.mutex == nullptr) {
        DIPSW_DEBUG("pfDipswCreateMutex Error!! Error Code is %ld!!\n", long(GetLastError()));
        return PF_DIPSW_ERR_DEVICE;
    }
    s_dipsw.device = pf::openSmbusDevice(true, s_dipsw.debugLevel, "pfDipswCreateDeviceFile");
    if (s_dipsw.device == INVALID_HANDLE_VALUE) {
        DIPSW_DEBUG("pfDipswCreateDeviceFile Error.\n");
        return PF_DIPSW_ERR_DEVICE;
    }
    std::uint32_t version = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(s_dipsw.device, IOCTL_VZSMBUS_GET_VERSION, nullptr, 0, &version, 4, &returned, nullptr) ||
        returned != 4) {
        DIPSW_DEBUG("pfDipswGetDriverVerision Error.\n");
        return PF_DIPSW_ERR_DEVICE;
    }
    if ((version & 0xFFFFu) != 1) {
        DIPSW_DEBUG("Unknown SMBUS Driver Protocol(0x%08x). Please Update SMBUS Driver or User Program.\n", version);
        return PF_DIPSW_ERR_VERSION;
    }
    s_dipsw.overlapped.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (s_dipsw.overlapped.hEvent == nullptr) {
        DIPSW_DEBUG("CreateEvent Error.\n");
        return PF_DIPSW_ERR_DEVICE;
    }
    switch (pf::waitMutex(s_dipsw.mutex, kMutexWait, s_dipsw.debugLevel, "pfDipswInit")) {
    case pf::MutexWait::Acquired: break;
    case pf::MutexWait::Timeout: return PF_DIPSW_ERR_LOCKED;
    default: return PF_DIPSW_ERR_DEVICE;
    }
    std::uint8_t output1 = 0;
    PfResult r = pfDipswReadByteInternal(kPolarity0, &s_dipsw.savedPolarity0);
    if (r == PF_OK)
        r = pfDipswReadByteInternal(kPolarity1, &s_dipsw.savedPolarity1);
    s_dipsw.polaritySaved = r == PF_OK;
    if (r == PF_OK)
        r = pfDipswReadByteInternal(kOutput1, &output1);
    if (r == PF_OK)
        r = pfDipswWriteByteInternal(kOutput1, std::uint8_t(output1 & 0xCC));
    if (r == PF_OK)
        r = pfDipswWriteByteInternal(kPolarity0, 0);
    if (r == PF_OK)
        r = pfDipswWriteByteInternal(kPolarity1, 0);
    return releaseMutex(r);
}

} // namespace

extern "C" {

PfResult pfDipswInit(void)
{
    if (s_dipsw.initialised)
        return PF_ERR_ALREADY_INIT;
    s_dipsw.address = kExpanderAddress;
    std::memset(&s_dipsw.overlapped, 0, sizeof(s_dipsw.overlapped));
    s_dipsw.pending = 0;
    s_dipsw.requestKind = 0;
    const PfResult r = initSteps();
    s_dipsw.initialised = 1;
    if (r != PF_OK)
        pfDipswExit();
    return r;
}

PfResult pfDipswExit(void)
{
    if (!s_dipsw.initialised) {
        DIPSW_DEBUG("No Init Error!!\n");
        return PF_ERR_NOT_INIT;
    }
    if (s_dipsw.pending) {
        WaitForSingleObject(s_dipsw.overlapped.hEvent, 10);
        CancelIo(s_dipsw.device);
        ReleaseMutex(s_dipsw.mutex);
        s_dipsw.pending = 0;
        s_dipsw.requestKind = 0;
    }
    // Polarity is restored only when Init got as far as reading it; after an
    // Init that failed earlier there is nothing to restore.
    PfResult last = PF_OK;
    if (s_dipsw.polaritySaved) {
        bool done = false;
        for (int attempt = 0; attempt < 100 && !done; ++attempt) {
            if (pf::waitMutex(s_dipsw.mutex, kMutexWait, s_dipsw.debugLevel, "pfDipswExit") !=
                pf::MutexWait::Acquired) {
                last = PF_DIPSW_ERR_DEVICE;
                continue;
            }
            PfResult r = pfDipswWriteByteInternal(kPolarity0, s_dipsw.savedPolarity0);
            if (r == PF_OK)
                r = pfDipswWriteByteInternal(kPolarity1, s_dipsw.savedPolarity1);
            const PfResult released = releaseMutex(PF_OK);
            last = r != PF_OK ? r : released;
            done = last == PF_OK;
        }
        if (!done)
            return last;
        s_dipsw.polaritySaved = false;
    }
    pf::closeHandle(&s_dipsw.overlapped.hEvent, nullptr);
    pf::closeHandle(&s_dipsw.device, INVALID_HANDLE_VALUE);
    pf::closeHandle(&s_dipsw.mutex, nullptr);
    s_dipsw.initialised = 0;
    return PF_OK;
}

PfResult pfDipswGetDipsw(std::uint8_t* out)
{
    if (!s_dipsw.initialised)
        return PF_ERR_NOT_INIT;
    if (out == nullptr)
        return PF_ERR_PARAM;
    if (s_dipsw.requestKind != 0 || s_dipsw.pending)
        return PF_DIPSW_ERR_OUTSTANDING;
    std::uint8_t v = 0;
    const PfResult r = pfDipswReadByte(kInput0, &v);
    if (r == PF_OK)
        *out = std::uint8_t(~v);
    return r;
}

PfResult pfDipswGetPushsw(std::uint8_t* out)
{
    if (!s_dipsw.initialised)
        return PF_ERR_NOT_INIT;
    if (out == nullptr)
        return PF_ERR_PARAM;
    if (s_dipsw.requestKind != 0 || s_dipsw.pending)
        return PF_DIPSW_ERR_OUTSTANDING;
    std::uint8_t v = 0;
    const PfResult r = pfDipswReadByte(kInput1, &v);
    if (r == PF_OK)
        *out = pushBits(v);
    return r;
}

PfResult pfDipswRequestGetPushsw(void)
{
    if (!s_dipsw.initialised)
        return PF_ERR_NOT_INIT;
    if (s_dipsw.requestKind != 0)
        return PF_DIPSW_ERR_OUTSTANDING;
    const PfResult r = pfDipswRequestReadByte(kInput1);
    if (r != PF_OK) {
        DIPSW_DEBUG("pfDipswRequestReadByte Error!!!\n");
        return r;
    }
    s_dipsw.requestKind = kKindPushsw;
    return PF_OK;
}

PfResult pfDipswResponseGetPushsw(std::uint8_t* out, std::uint32_t timeoutMs)
{
    if (!s_dipsw.initialised)
        return PF_ERR_NOT_INIT;
    if (s_dipsw.requestKind == 0)
        return PF_DIPSW_ERR_NO_REQUEST;
    if (s_dipsw.requestKind != kKindPushsw)
        return PF_DIPSW_ERR_OUTSTANDING;
    if (out == nullptr)
        return PF_ERR_PARAM;
    const PfResult r = pfDipswResponse(timeoutMs);
    if (r == PF_BUSY)
        return PF_BUSY;
    if (r == PF_OK)
        *out = pushBits(s_dipsw.request.data[0]);
    s_dipsw.requestKind = 0;
    return r; // a failed read is reported, not passed off as no switch pressed
}

} // extern "C"
