// The EEPROM module: 32-byte block reads, 16-byte page writes, write-cycle polling, under the EEPROM mutex.
#include "platform/PfEeprom.h"

#include <algorithm>
#include <cstring>

#include "Device_c.h"
#include "platform/PfSmbus.h"
#include "win32/DeviceIo.h"
#include "win32/Mutex.h"

namespace {

constexpr std::uint8_t kDeviceAddress = 0x57;
constexpr std::uint8_t kStatusPolling = 0x18;
constexpr DWORD kMutexWait = 256;
constexpr const char* kMutexName = "Global\\PF_EEPROM_MUTEX";

struct EepromState {
    std::uint32_t initialised = 0;
    std::uint32_t readWait = 6;
    std::uint32_t writeWait = 6;
    HANDLE mutex = nullptr;
    HANDLE device = INVALID_HANDLE_VALUE;
    std::uint8_t address = kDeviceAddress;
    int debugLevel = 0;
};
EepromState s_eeprom;

#define EEPROM_DEBUG(...)                                                  \
    do {                                                                   \
        if (s_eeprom.debugLevel >= 1)                                      \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

HANDLE pfEepromCreateDeviceFile() { return pf::openSmbusDevice(false, s_eeprom.debugLevel, "pfEepromCreateDeviceFile"); }

PfResult pfEepromGetDriverVerision(std::uint32_t* version)
{
    if (s_eeprom.device == INVALID_HANDLE_VALUE)
        return PF_EEPROM_ERR_DEVICE;
    DWORD returned = 0;
    if (!DeviceIoControl(s_eeprom.device, IOCTL_VZSMBUS_GET_VERSION, nullptr, 0, version, 4, &returned, nullptr) ||
        returned != 4)
        return PF_EEPROM_ERR_DEVICE;
    return PF_OK;
}

HANDLE pfEepromCreateMutex() { return pf::createWorldMutex(kMutexName, s_eeprom.debugLevel, "pfEepromCreateMutex"); }

// The write-cycle acknowledge poll: 1 ready, 0 not.
int pfEepromWaitReady(std::uint32_t waitMs)
{
    PfSmbusRequest request{};
    request.status = kStatusPolling;
    request.command = PF_SMBUS_RECEIVE_BYTE;
    request.address = s_eeprom.address;
    PfTimeval start;
    PfTimeval now;
    pfiTimerGet(&start);
    for (;;) {
        pfiTimerGet(&now);
        request.status = kStatusPolling;
        DWORD returned = 0;
        DeviceIoControl(s_eeprom.device, IOCTL_VZSMBUS_REQUEST, &request, sizeof(request), &request, sizeof(request),
                        &returned, nullptr);
        if (request.status == 0)
            return 1;
        const std::uint32_t elapsed = std::uint32_t(pfiTimerElapsedUsec(&start, &now));
        if (elapsed > waitMs * 1000u || request.status != kStatusPolling)
            return 0;
    }
}

int blockTransfer(std::uint8_t command, std::uint16_t reg, void* buffer, std::uint8_t length)
{
    PfI2cBlockRequest request{};
    request.command = command;
    request.address = s_eeprom.address;
    request.reg = reg;
    request.length = length;
    if (command == PF_I2C_BLOCK_WRITE)
        std::memcpy(request.data, buffer, length);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(s_eeprom.device, IOCTL_VZSMBUS_I2C_BLOCK, &request, sizeof(request), &request,
                                    sizeof(request), &returned, nullptr);
    if (!ok || returned != sizeof(request) || request.status != 0) {
        if (command == PF_I2C_BLOCK_READ)
            EEPROM_DEBUG(" .. SMBus read error. prt=0x%02x addr=0x%02x reg=0x%04x\n", command, s_eeprom.address, reg);
        else
            EEPROM_DEBUG(" .. SMBus write error. status=0x%02x prt=0x%02x addr=0x%02x reg=0x%04x\n", request.status,
                         command, s_eeprom.address, reg);
        return 0;
    }
    if (command == PF_I2C_BLOCK_READ)
        std::memcpy(buffer, request.data, length);
    return 1;
}

int pfEepromI2CReadBlock(std::uint16_t reg, void* buffer, std::uint8_t length)
{
    return blockTransfer(PF_I2C_BLOCK_READ, reg, buffer, length);
}

int pfEepromI2CWriteBlock(std::uint16_t reg, const void* buffer, std::uint8_t length)
{
    return blockTransfer(PF_I2C_BLOCK_WRITE, reg, const_cast<void*>(buffer), length);
}

PfResult takeMutex()
{
    switch (pf::waitMutex(s_eeprom.mutex, kMutexWait, s_eeprom.debugLevel, "pfEeprom")) {
    case pf::MutexWait::Acquired: return PF_OK;
    case pf::MutexWait::Timeout: return PF_EEPROM_ERR_TIMEOUT;
    default: return PF_EEPROM_ERR_DEVICE;
    }
}

PfResult giveMutex(PfResult result)
{
    if (!ReleaseMutex(s_eeprom.mutex)) {
        EEPROM_DEBUG("ReleaseMutex Error(%ld).\n", long(GetLastError()));
        return PF_EEPROM_ERR_DEVICE;
    }
    return result;
}

} // namespace

extern "C" {

PfResult pfEepromInit(const std::uint32_t* waits)
{
    if (s_eeprom.initialised)
        return PF_ERR_ALREADY_INIT;
    s_eeprom.address = kDeviceAddress;
    s_eeprom.readWait = 6;
    s_eeprom.writeWait = 6;
    PfResult result = PF_OK;
    s_eeprom.mutex = pfEepromCreateMutex();
    if (s_eeprom.mutex == nullptr) {
        EEPROM_DEBUG("pfEepromCreateMutex Error!! Error Code is %ld!!\n", long(GetLastError()));
        result = PF_EEPROM_ERR_DEVICE;
    }
    if (result == PF_OK) {
        s_eeprom.device = pfEepromCreateDeviceFile();
        if (s_eeprom.device == INVALID_HANDLE_VALUE) {
            EEPROM_DEBUG("pfEepromCreateDeviceFile Error in pfEepromInit.\n");
            result = PF_EEPROM_ERR_DEVICE;
        }
    }
    if (result == PF_OK) {
        std::uint32_t version = 0;
        const PfResult v = pfEepromGetDriverVerision(&version);
        if (v != PF_OK) {
            EEPROM_DEBUG("pfEepromGetDriverVerision Error.\n");
            result = v;
        } else if ((version & 0xFFFFu) != 1) {
            EEPROM_DEBUG("Unknown SMBUS Driver Protocol(0x%08x). Please update SMBUS driver or user program.\n",
                         version);
            result = PF_EEPROM_ERR_VERSION;
        }
    }
    if (result != PF_OK) {
        s_eeprom.initialised = 1;
        pfEepromExit();
        return result;
    }
    if (waits != nullptr) {
        s_eeprom.readWait = waits[0];
        s_eeprom.writeWait = waits[1];
    }
    s_eeprom.initialised = 1;
    return PF_OK;
}

PfResult pfEepromExit(void)
{
    if (!s_eeprom.initialised)
        return PF_ERR_NOT_INIT;
    pf::closeHandle(&s_eeprom.device, INVALID_HANDLE_VALUE);
    pf::closeHandle(&s_eeprom.mutex, nullptr);
    s_eeprom.initialised = 0;
    return PF_OK;
}

PfResult pfEepromRead(std::uint32_t address, void* destination, std::uint32_t size)
{
    if (!s_eeprom.initialised)
        return PF_ERR_NOT_INIT;
    if (destination == nullptr || size == 0)
        return PF_ERR_PARAM;
    PfResult result = takeMutex();
    if (result != PF_OK)
        return result;
    auto* out = static_cast<std::uint8_t*>(destination);
    while (size > 0) {
        const std::uint32_t piece = std::min<std::uint32_t>(32 - address % 32, size);
        if (!pfEepromWaitReady(s_eeprom.readWait)) {
            result = PF_EEPROM_ERR_BUSY;
            break;
        }
        if (!pfEepromI2CReadBlock(std::uint16_t(address), out, std::uint8_t(piece))) {
            result = PF_EEPROM_ERR_READ;
            break;
        }
        address += piece;
        out += piece;
        size -= piece;
    }
    return giveMutex(result);
}

PfResult pfEepromWrite(const void* source, std::uint32_t address, std::uint32_t size)
{
    if (!s_eeprom.initialised)
        return PF_ERR_NOT_INIT;
    if (source == nullptr || size == 0)
        return PF_ERR_PARAM;
    PfResult result = takeMutex();
    if (result != PF_OK)
        return result;
    const auto* in = static_cast<const std::uint8_t*>(source);
    // Pieces never cross a 16-byte page: the chip would wrap inside the page.
    while (size > 0) {
        const std::uint32_t piece = std::min<std::uint32_t>(16 - address % 16, size);
        if (!pfEepromWaitReady(s_eeprom.writeWait)) {
            result = PF_EEPROM_ERR_BUSY;
            break;
        }
        if (!pfEepromI2CWriteBlock(std::uint16_t(address), in, std::uint8_t(piece))) {
            result = PF_EEPROM_ERR_WRITE;
            break;
        }
        address += piece;
        in += piece;
        size -= piece;
    }
    return giveMutex(result);
}

} // extern "C"
