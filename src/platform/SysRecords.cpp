// The platform's twelve system records: where each pair lives and what an invalid one is reset to.
#include "platform/PfBackup.h"

#include <cstring>

namespace {

// Pairs: copy A then copy B; every system record has a check word and no identifier.
constexpr PfBackupRecord kSystemRecords[PF_SYSTEM_RECORD_COUNT][2] = {
    {{0, 0x000, 32, 1, 0, 0}, {0, 0x200, 32, 1, 0, 0}},     // 0 identity: serial number
    {{0, 0x020, 32, 1, 0, 0}, {0, 0x220, 32, 1, 0, 0}},     // 1 platform flags
    {{0, 0x040, 32, 1, 0, 0}, {0, 0x240, 32, 1, 0, 0}},     // 2 first network address
    {{0, 0x060, 32, 1, 0, 0}, {0, 0x260, 32, 1, 0, 0}},     // 3 second network address
    {{0, 0x080, 16, 1, 0, 0}, {0, 0x280, 16, 1, 0, 0}},     // 4 game identifier
    {{0, 0x090, 16, 1, 0, 0}, {0, 0x290, 16, 1, 0, 0}},     // 5 not used here
    {{0, 0x0A0, 32, 1, 0, 0}, {0, 0x2A0, 32, 1, 0, 0}},     // 6 reserved
    {{2, 0x000, 512, 1, 0, 0}, {2, 0x1000, 512, 1, 0, 0}},  // 7 reserved
    {{2, 0x200, 512, 1, 0, 0}, {2, 0x1200, 512, 1, 0, 0}},  // 8 hardware-monitor caution
    {{2, 0x400, 512, 1, 0, 0}, {2, 0x1400, 512, 1, 0, 0}},  // 9 clock and time zone
    {{2, 0x600, 512, 1, 0, 0}, {2, 0x1600, 512, 1, 0, 0}},  // 10 fifteen game entries
    {{0, 0x0C0, 64, 1, 0, 0}, {0, 0x2C0, 64, 1, 0, 0}},     // 11 not used here
};

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

extern "C" {

const PfBackupRecord* pfSysGetBackupRecord(std::uint32_t index)
{
    return index < PF_SYSTEM_RECORD_COUNT ? kSystemRecords[index] : nullptr;
}

PfResult pfSysGetDefaultRecord(std::uint32_t index, void* image)
{
    if (image == nullptr || index >= PF_SYSTEM_RECORD_COUNT || index == 5 || index == 11)
        return PF_ERR_PARAM;
    auto* b = static_cast<std::uint8_t*>(image);
    std::memset(b, 0, kSystemRecords[index][0].size);
    put32(b, 0x5555AAAAu); // replaced by the CRC when written
    switch (index) {
    case 0:
        std::memcpy(b + 15, "INVALID_SERIALNO", 17); // with its NUL, to the end of the record
        break;
    case 1: {
        static constexpr std::uint8_t kFlags[15] = {0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        std::memcpy(b + 8, kFlags, sizeof(kFlags));
        break;
    }
    case 2:
    case 3: {
        put32(b + 8, 1);
        const std::uint8_t address[4] = {10, 0, 0, std::uint8_t(index == 2 ? 1 : 2)};
        const std::uint8_t mask[4] = {255, 255, 255, 0};
        std::memcpy(b + 12, address, 4);
        std::memcpy(b + 16, mask, 4);
        break;
    }
    case 4: std::memcpy(b + 8, "____", 4); break;
    case 9:
        put32(b + 24, std::uint32_t(-540));
        put32(b + 28, std::uint32_t(-540));
        break;
    case 10:
        for (int entry = 0; entry < 15; ++entry)
            std::memcpy(b + 32 + entry * 32 + 8, "____", 4);
        break;
    default: break; // 6, 7 and 8: zeros
    }
    return PF_OK;
}

} // extern "C"
