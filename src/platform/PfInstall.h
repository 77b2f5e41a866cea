// The installer client: image slots, the running application, semaphores, the application-data area.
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
// The "query_br" reply carries the same keywords.
typedef PfInstallSpd PfInstallBr;

// The running application's state.
enum : std::int32_t { PF_APPLICATION_INACTIVE = 0, PF_APPLICATION_ACTIVE = 1 };

// The application-data area's state.
enum : std::int32_t {
    PF_APPDATA_ERROR = -1,
    PF_APPDATA_UNKNOWN = 0,
    PF_APPDATA_CHECKING = 1,
    PF_APPDATA_FORMATTING = 2,
    PF_APPDATA_NEEDED = 3,
    PF_APPDATA_AVAILABLE = 4,
    PF_APPDATA_RESTORED = 5,
};
// The application-data id: up to 4 characters and the terminating zero.
constexpr std::uint32_t PF_INSTALL_APPDATA_ID_SIZE = 5;
// A volume name: up to 255 bytes and the terminating zero.
constexpr std::uint32_t PF_INSTALL_VOLUME_NAME_SIZE = 256;

// The number items a request can carry, each sent as "keyword=unsigned decimal".
enum : std::uint32_t {
    PF_INSTALL_PARAM_SEMID = 0,     // "semid"
    PF_INSTALL_PARAM_SEGOFFSET,     // "segoffset"
    PF_INSTALL_PARAM_SEGCOUNT,      // "segcount"
    PF_INSTALL_PARAM_SEGSIZE,       // "segsize"
    PF_INSTALL_PARAM_INSTANT,       // "instant"
    PF_INSTALL_PARAM_OSVER,         // "osver"
    PF_INSTALL_PARAM_OSSEGCOUNT,    // "ossegcount"
    PF_INSTALL_PARAM_BUSYSLOT,      // "busyslot"
    PF_INSTALL_PARAM_LOCKID,        // "lockid"
    PF_INSTALL_PARAM_COUNT,
};
struct PfInstallNumber {
    std::uint32_t param; // PF_INSTALL_PARAM_*
    std::uint32_t value;
};

constexpr PfResult PF_INSTALL_ERR_INVALID = -5;
constexpr PfResult PF_INSTALL_ERR_EXCHANGE = -6;
constexpr PfResult PF_INSTALL_ERR_OPEN = -7;
constexpr PfResult PF_INSTALL_ERR_UNKNOWN = -26;
constexpr PfResult PF_INSTALL_ERR_STREAM = -27;
constexpr PfResult PF_INSTALL_ERR_WINSOCK = -28;

constexpr std::uint16_t PF_INSTALL_PORT = 40102;
constexpr std::uint16_t PF_INSTALL_DATA_PORT = 40103;

// An application-data check or format is followed by status queries while the
// area reports "checking" or "formatting": one every PF_INSTALL_TASK_PAUSE_MS,
// at most PF_INSTALL_TASK_FOLLOW_UPS follow-up requests and PF_INSTALL_TASK_TOTAL_MS
// in all, then the task gives PF_INSTALL_ERR_EXCHANGE.
constexpr std::uint32_t PF_INSTALL_TASK_PAUSE_MS = 200;
constexpr std::uint32_t PF_INSTALL_TASK_FOLLOW_UPS = 3000;
constexpr std::uint32_t PF_INSTALL_TASK_TOTAL_MS = 600000;

// Every request takes the mode word last: 0 runs it in the call, any other
// value starts it for pfInstallUpdate. Requests that carry number items take
// them as count (param, value) pairs, at most PF_INSTALL_PARAM_COUNT, sent in
// that order; an unknown param or a longer list is -2.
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

// Requests of the installer protocol that the game itself does not send.
// "install": the image (size bytes, at least one) goes over the data connection the reply names
// ("port", else PF_INSTALL_DATA_PORT); a stepped request reads it until the request has ended.
PfResult pfInstallInstall(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, const void* image,
                          std::uint32_t size, std::uint32_t mode);
PfResult pfInstallUninstall(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode);
PfResult pfInstallCheck(std::uint32_t slot, const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode);
// "set_application_status"; the reply's "lockid" goes to *lockId (kept when absent).
PfResult pfInstallSetApplicationStatus(std::int32_t status, const PfInstallNumber* numbers, std::uint32_t count,
                                       std::uint32_t* lockId, std::uint32_t mode);
PfResult pfInstallGetSbrBootSlot(std::uint32_t* bootSlot, std::uint32_t mode);
PfResult pfInstallSetSbrBootSlot(std::uint32_t slot, std::uint32_t mode);
// *status: the reply's "semaphore", 0 or 1; -1 for another answer.
PfResult pfInstallGetSemaphoreStatus(const PfInstallNumber* numbers, std::uint32_t count, std::int32_t* status,
                                     std::uint32_t mode);
PfResult pfInstallGetSemaphore(std::uint32_t* semaphoreId, std::uint32_t mode);
PfResult pfInstallReleaseSemaphore(const PfInstallNumber* numbers, std::uint32_t count, std::uint32_t mode);
PfResult pfInstallGetBr(PfInstallBr* br, std::uint32_t mode);
// *status: PF_APPDATA_*; id (PF_INSTALL_APPDATA_ID_SIZE bytes) is written when the area is available or restored.
PfResult pfInstallGetAppDataStatus(std::int32_t* status, char* id, std::uint32_t mode);
// Check or format the application-data area and follow the task until it ends; the last status as above.
PfResult pfInstallCheckAppData(std::int32_t* status, char* id, std::uint32_t mode);
PfResult pfInstallFormatAppData(std::int32_t* status, char* id, std::uint32_t mode);
// name: PF_INSTALL_VOLUME_NAME_SIZE bytes.
PfResult pfInstallGetVolumeName(char* name, std::uint32_t mode);
// Takes the installer's semaphore, stops the running application and uninstalls the slot it runs
// from; *busySlot is that slot (-1 when the application runs from none).
PfResult pfInstallSelfUninstall(std::int32_t* busySlot, std::uint32_t mode);
}
