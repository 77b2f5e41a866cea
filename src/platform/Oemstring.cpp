// The OEM-string module: finds the SMBIOS entry point in physical memory and keeps the strings it needs.
#include "platform/PfPlatform.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "OemstringScan_c.h"
#include "Platform_c.h"
#include "win32/DeviceIo.h"

namespace {

constexpr DWORD kIoctlReadPhysical = 0x9C406104u;
constexpr std::uint32_t kWindow = 0x8010;
constexpr std::uint32_t kWindowStep = 0x7FF0; // windows overlap by more than an anchor's entry
constexpr std::uint32_t kTableRead = 0x10000;

struct OemState {
    std::uint32_t loaded = 0;
    char manufacturer[32] = {};
    char oem[5][32] = {};
    char bios[2][32] = {};
    int debugLevel = 0;
};
OemState s_oem;

bool readPhysical(HANDLE device, std::uint64_t address, std::uint32_t length, std::uint8_t* out)
{
    std::uint8_t request[16];
    const std::uint32_t width = 1;
    std::memcpy(request, &address, 8);
    std::memcpy(request + 8, &width, 4);
    std::memcpy(request + 12, &length, 4);
    DWORD returned = 0;
    return DeviceIoControl(device, kIoctlReadPhysical, request, sizeof(request), out, length, &returned, nullptr) &&
           returned == length;
}

// The table address (0 when no anchor was found) and the table's length.
std::uint32_t pfOemstringFindEntryPoint(HANDLE device, std::uint32_t* tableLength)
{
    std::vector<std::uint8_t> window(kWindow);
    for (std::uint32_t start = 0xF0000; start < 0xFFFE0; start += kWindowStep) {
        if (!readPhysical(device, start, kWindow, window.data()))
            continue;
        std::uint16_t length = 0;
        std::uint32_t table = 0;
        if (pfplatform::findDmiEntry(window.data(), window.size(), &table, &length)) {
            *tableLength = length;
            return table;
        }
    }
    return 0;
}

void store(std::uint8_t type, int index, const char* text)
{
    char* field = nullptr;
    if (type == 1 && index == 0)
        field = s_oem.manufacturer;
    else if (type == 11 && index >= 0 && index <= 4)
        field = s_oem.oem[index];
    else if (type == 0 && (index == 1 || index == 2))
        field = s_oem.bios[index - 1];
    if (field == nullptr)
        return;
    std::strncpy(field, text, 31);
    field[31] = '\0';
}

void walk(const std::uint8_t* table, std::uint32_t length)
{
    bool seen[128] = {};
    std::uint32_t at = 0;
    while (at + 2 <= length) {
        const std::uint8_t type = table[at];
        const std::uint8_t formatted = table[at + 1];
        if (formatted == 0 || at + formatted >= length)
            break;
        std::uint32_t p = at + formatted;
        const bool first = type >= 128 || !seen[type];
        int index = 0;
        if (p < length && table[p] == 0) {
            if (first)
                store(type, 0, "");
            p += 2; // no strings: the set is two NULs
        } else {
            while (p < length && table[p] != 0) {
                const char* s = reinterpret_cast<const char*>(table + p);
                const std::size_t n = strnlen(s, length - p);
                if (first)
                    store(type, index, s);
                ++index;
                p += std::uint32_t(n) + 1;
            }
            ++p; // the set's closing NUL
        }
        if (type < 128)
            seen[type] = true;
        at = p;
    }
}

} // namespace

namespace pf {

int pfOemstringLoad()
{
    if (s_oem.loaded)
        return 1;
    s_oem = OemState{};
    HANDLE device = CreateFileW(u"\\\\.\\plover", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return 0;
    std::uint32_t tableLength = 0;
    const std::uint32_t table = pfOemstringFindEntryPoint(device, &tableLength);
    if (table == 0) {
        CloseHandle(device);
        return 0;
    }
    std::uint32_t length = kTableRead;
    if (table < 0x100000 && 0x100000 - table < length)
        length = 0x100000 - table;
    std::vector<std::uint8_t> bytes(kTableRead);
    if (length != kTableRead || !readPhysical(device, table, length, bytes.data())) {
        CloseHandle(device);
        return 0;
    }
    walk(bytes.data(), std::min(tableLength, length));
    s_oem.loaded = 1;
    CloseHandle(device);
    return 1;
}

void resetOemstrings() { s_oem = OemState{}; }

} // namespace pf

extern "C" {

PfResult pfOemstringGetOemstring(char destination[32], std::uint32_t index)
{
    if (destination == nullptr)
        return PF_ERR_PARAM;
    if (index > 4) {
        destination[0] = '\0';
        return PF_ERR_PARAM;
    }
    if (!pf::pfOemstringLoad())
        return PF_ERR_NOT_INIT;
    std::strncpy(destination, s_oem.oem[index], 31);
    destination[31] = '\0';
    return PF_OK;
}

PfResult pfOemstringGetManufacturer(char destination[32])
{
    if (destination == nullptr)
        return PF_ERR_PARAM;
    if (!pf::pfOemstringLoad())
        return PF_ERR_NOT_INIT;
    std::strncpy(destination, s_oem.manufacturer, 31);
    destination[31] = '\0';
    return PF_OK;
}

} // extern "C"
