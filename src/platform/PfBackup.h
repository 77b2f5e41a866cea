// Backup records: checksummed records on the four backup devices, duplicated pairs that repair themselves, the system records.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

// The record layer's own errors; -1 to -19 come from the memory modules.
constexpr PfResult PF_BACKUP_ERR_NO_DEVICE = -21;
constexpr PfResult PF_BACKUP_ERR_ADDRESS = -22;
constexpr PfResult PF_BACKUP_ERR_CRC = -23;
constexpr PfResult PF_BACKUP_ERR_ID = -24;
constexpr PfResult PF_BACKUP_ERR_NO_FUNCTION = -25;
constexpr PfResult PF_BACKUP_ERR_PARAM = -27;
constexpr PfResult PF_BACKUP_ERR_NOT_INIT = -28;
constexpr PfResult PF_BACKUP_ERR_ALREADY_INIT = -29;

// Device numbers.
enum : std::uint32_t {
    PF_BACKUP_SYSTEM_EEPROM = 0,
    PF_BACKUP_APP_EEPROM = 1,
    PF_BACKUP_SYSTEM_SRAM = 2,
    PF_BACKUP_APP_SRAM = 3,
};

typedef PfResult (*PfBackupReadFunction)(std::uint32_t address, void* destination, std::uint32_t size);
typedef PfResult (*PfBackupWriteFunction)(const void* source, std::uint32_t address, std::uint32_t size);

struct PfBackupDevice {
    std::uint32_t base;
    std::uint32_t length;
    std::uint32_t alignment; // a power of two
    PfBackupReadFunction read;
    PfBackupWriteFunction write;
};

// A record descriptor. A duplicated record is two of them in a row: copy A, copy B.
struct PfBackupRecord {
    std::uint32_t device;
    std::uint32_t address;
    std::uint32_t size; // of the whole image, header included
    std::uint32_t crc;  // non-zero: the image begins with the CRC-32 of the rest
    std::uint32_t idFlag; // non-zero: the image holds an identifier word (after the CRC)
    std::uint32_t id;
};

constexpr std::uint32_t PF_SYSTEM_RECORD_COUNT = 12;

extern "C" {
PfResult pfBackupInit(void);
PfResult pfBackupExit(void);
const PfBackupDevice* pfBackupGetDevice(std::uint32_t device);
PfResult pfBackupRead(const PfBackupDevice* device, std::uint32_t address, void* destination, std::uint32_t size);
PfResult pfBackupWrite(const PfBackupDevice* device, const void* source, std::uint32_t address, std::uint32_t size);
PfResult pfBackupRecordCheckValid(const PfBackupRecord* record, const void* image);
PfResult pfBackupRecordSetHeader(const PfBackupRecord* record, void* image);
PfResult pfBackupRecordRead(const PfBackupRecord* record, void* image);
PfResult pfBackupRecordWrite(const PfBackupRecord* record, void* image);
PfResult pfBackupRecordReadDup(const PfBackupRecord* pair, void* image);
PfResult pfBackupRecordWriteDup(const PfBackupRecord* pair, void* image);

// The platform's own records: the pair of index 0 to 11, null from 12 on.
const PfBackupRecord* pfSysGetBackupRecord(std::uint32_t index);
// Fills image (the record's size) with the record's default contents; -2 for
// an index without defaults or a null image.
PfResult pfSysGetDefaultRecord(std::uint32_t index, void* image);
}

// A record of a pair read from its first copy, else its second.
inline PfResult pfBackupReadRecord(const PfBackupRecord* pair, void* image)
{
    return pfBackupRecordReadDup(pair, image);
}
