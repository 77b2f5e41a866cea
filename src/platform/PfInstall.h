// The installer client: the status of an image slot and of the running application.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

#pragma pack(push, 1)
struct PfInstallTime {
    std::uint16_t year;
    std::uint8_t month, day, hour, minute, second;
    std::uint8_t spare;
};
#pragma pack(pop)
static_assert(sizeof(PfInstallTime) == 8);

struct PfInstallSlotStatus {
    std::int32_t status; // 0 empty, 1 install, 2 check, 3 complete, -1 other
    char id[8];
    std::uint32_t version;
    PfInstallTime time;
    std::uint32_t segmentCount;
    std::uint32_t segmentSize;
    char hw[4];
    std::uint32_t instant;
    std::uint32_t osVersion;
    std::uint32_t osSegmentCount;
    PfInstallTime originalTime;
    std::uint32_t originalVersion;
    std::uint32_t installedSegments;
};
static_assert(sizeof(PfInstallSlotStatus) == 64);

// Slot numbers.
enum : std::uint32_t {
    PF_SLOT_ORIGINAL0 = 0, PF_SLOT_ORIGINAL1, PF_SLOT_ORIGINALF, PF_SLOT_ORIGINALB, PF_SLOT_PATCH0,
    PF_SLOT_PATCH1, PF_SLOT_PATCHF, PF_SLOT_PATCHB, PF_SLOT_OS, PF_SLOT_APP_DATA,
};

// The storage areas of the "query_spd" reply, in bytes, and the slot order it gives.
struct PfInstallSpd {
    std::uint64_t original0, original1, patch0, patch1, os, appData;
    std::int32_t order[8]; // slot numbers, -1 where none
};

constexpr PfResult PF_INSTALL_ERR_INVALID = -5;
constexpr PfResult PF_INSTALL_ERR_EXCHANGE = -6;
constexpr PfResult PF_INSTALL_ERR_OPEN = -7;
constexpr PfResult PF_INSTALL_ERR_UNKNOWN = -26;
constexpr PfResult PF_INSTALL_ERR_STREAM = -27;
constexpr PfResult PF_INSTALL_ERR_WINSOCK = -28;

constexpr std::uint16_t PF_INSTALL_PORT = 40102;
constexpr std::uint16_t PF_INSTALL_DATA_PORT = 40103;

extern "C" {
PfResult pfInstallInit(void);
PfResult pfInstallExit(void);
PfResult pfInstallGetResult(void);
PfResult pfInstallUpdate(void);
PfResult pfInstallClearSlotStatus(PfInstallSlotStatus* status);
PfResult pfInstallGetSlotStatus(std::uint32_t slot, PfInstallSlotStatus* status, std::uint32_t mode);
PfResult pfInstallGetApplicationStatus(std::int32_t* status, std::uint32_t* busySlot, std::uint32_t mode);
// The hardware tool's request (the game does not send it).
PfResult pfInstallGetSpd(PfInstallSpd* spd, std::uint32_t mode);
}
