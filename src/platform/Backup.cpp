// The backup-record layer: device windows by board type, record check words and identifiers, the pair repair rule.
#include "platform/PfBackup.h"

#include <cstring>

#include "platform/PfEeprom.h"
#include "platform/PfPlatform.h"
#include "platform/PfSram.h"

namespace {

struct BackupState {
    std::uint32_t initialised = 0;
    std::uint32_t table[256] = {};
    int debugLevel = 0;
};
BackupState s_backup;

#define BACKUP_DEBUG(...)                                                  \
    do {                                                                   \
        if (s_backup.debugLevel >= 1)                                      \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

// Device windows per board type: 0; 1 and 2; 3.
constexpr PfBackupDevice kDevicesBoard0[4] = {
    {0x0000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x1000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x0000, 0x4000, 512, pfSramRead, pfSramWrite},
    {0x4000, 0x1FC000, 512, pfSramRead, pfSramWrite},
};
constexpr PfBackupDevice kDevicesBoard12[4] = {
    {0x0000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x1000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x0000, 0x4000, 512, pfSramRead, pfSramWrite},
    {0x4000, 0x3C000, 512, pfSramRead, pfSramWrite},
};
constexpr PfBackupDevice kDevicesBoard3[4] = {
    {0x0000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x1000, 0x1000, 1, pfEepromRead, pfEepromWrite},
    {0x0000, 0x4000, 4, pfSramRead, pfSramWrite},
    {0x4000, 0x1FC000, 4, pfSramRead, pfSramWrite},
};

std::uint32_t load32(const void* p)
{
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

void store32(void* p, std::uint32_t v)
{
    auto* b = static_cast<std::uint8_t*>(p);
    for (int i = 0; i < 4; ++i)
        b[i] = std::uint8_t(v >> (8 * i));
}

bool addressOk(const PfBackupDevice* d, std::uint32_t address, std::uint32_t size)
{
    const std::uint32_t mask = d->alignment - 1;
    return address >= d->base && std::uint64_t(address) + size <= std::uint64_t(d->base) + d->length &&
           (address & mask) == 0 && (size & mask) == 0 && size <= d->length;
}

std::uint32_t recordCrc(const PfBackupRecord* r, const void* image)
{
    return pfiCrcCalc(s_backup.table, int(r->size - 4), static_cast<const std::uint8_t*>(image) + 4, 0);
}

bool isMemoryError(PfResult r) { return r <= -1 && r >= -19; }

} // namespace

extern "C" {

PfResult pfBackupInit(void)
{
    if (s_backup.initialised)
        return PF_BACKUP_ERR_ALREADY_INIT;
    std::memset(&s_backup.table, 0, sizeof(s_backup.table));
    pfiCrcMakeTable(s_backup.table);
    s_backup.initialised = 1;
    return PF_OK;
}

PfResult pfBackupExit(void)
{
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    std::memset(&s_backup.table, 0, sizeof(s_backup.table));
    s_backup.initialised = 0;
    return PF_OK;
}

const PfBackupDevice* pfBackupGetDevice(std::uint32_t device)
{
    if (device > 3)
        return nullptr;
    std::uint32_t board = 4;
    pfPlatformGetBoardType(&board);
    switch (board) {
    case 0: return &kDevicesBoard0[device];
    case 1:
    case 2: return &kDevicesBoard12[device];
    case 3: return &kDevicesBoard3[device];
    default: return nullptr;
    }
}

PfResult pfBackupRead(const PfBackupDevice* device, std::uint32_t address, void* destination, std::uint32_t size)
{
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    if (device == nullptr || destination == nullptr)
        return PF_BACKUP_ERR_PARAM;
    if (!addressOk(device, address, size)) {
        BACKUP_DEBUG("invalid address.\n");
        return PF_BACKUP_ERR_ADDRESS;
    }
    if (device->read == nullptr) {
        BACKUP_DEBUG("No Read Function Error!.\n");
        return PF_BACKUP_ERR_NO_FUNCTION;
    }
    return device->read(address, destination, size);
}

PfResult pfBackupWrite(const PfBackupDevice* device, const void* source, std::uint32_t address, std::uint32_t size)
{
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    if (device == nullptr || source == nullptr)
        return PF_BACKUP_ERR_PARAM;
    if (!addressOk(device, address, size)) {
        BACKUP_DEBUG("invalid address.\n");
        return PF_BACKUP_ERR_ADDRESS;
    }
    if (device->write == nullptr) {
        BACKUP_DEBUG("No Write Function Error!.\n");
        return PF_BACKUP_ERR_NO_FUNCTION;
    }
    return device->write(source, address, size);
}

PfResult pfBackupRecordCheckValid(const PfBackupRecord* record, const void* image)
{
    if (record == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    PfResult result = PF_OK;
    std::uint32_t idOffset = 0;
    if (record->crc) {
        // A record too small for its header cannot be valid.
        if (record->size < 4 + (record->idFlag ? 4u : 0u))
            return PF_BACKUP_ERR_CRC;
        const std::uint32_t computed = recordCrc(record, image);
        const std::uint32_t stored = load32(image);
        if (computed != stored) {
            BACKUP_DEBUG("crc error. NewCrc=%08X OrgCrc=%08X\n", computed, stored);
            result = PF_BACKUP_ERR_CRC;
        }
        idOffset = 4;
    } else if (record->idFlag && record->size < 4) {
        return PF_BACKUP_ERR_ID;
    }
    if (record->idFlag) {
        const std::uint32_t id = load32(static_cast<const std::uint8_t*>(image) + idOffset);
        if (id != record->id) {
            BACKUP_DEBUG("id error. NewId=%08x OrgId=%08x\n", id, record->id);
            return PF_BACKUP_ERR_ID;
        }
    }
    return result;
}

PfResult pfBackupRecordSetHeader(const PfBackupRecord* record, void* image)
{
    if (record == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    if (record->size < (record->crc ? 4u : 0u) + (record->idFlag ? 4u : 0u))
        return PF_BACKUP_ERR_PARAM;
    auto* bytes = static_cast<std::uint8_t*>(image);
    if (record->idFlag)
        store32(bytes + (record->crc ? 4 : 0), record->id);
    if (record->crc)
        store32(bytes, recordCrc(record, image));
    return PF_OK;
}

PfResult pfBackupRecordRead(const PfBackupRecord* record, void* image)
{
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    if (record == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    const PfBackupDevice* device = pfBackupGetDevice(record->device);
    if (device == nullptr)
        return PF_BACKUP_ERR_NO_DEVICE;
    const PfResult r = pfBackupRead(device, record->address, image, record->size);
    if (r < 0)
        return r;
    const PfResult check = pfBackupRecordCheckValid(record, image);
    return check < 0 ? check : PF_OK;
}

PfResult pfBackupRecordWrite(const PfBackupRecord* record, void* image)
{
    if (!s_backup.initialised)
        return PF_BACKUP_ERR_NOT_INIT;
    if (record == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    const PfBackupDevice* device = pfBackupGetDevice(record->device);
    if (device == nullptr)
        return PF_BACKUP_ERR_NO_DEVICE;
    const PfResult h = pfBackupRecordSetHeader(record, image);
    if (h < 0)
        return h;
    const PfResult r = pfBackupWrite(device, image, record->address, record->size);
    return r < 0 ? r : PF_OK;
}

PfResult pfBackupRecordReadDup(const PfBackupRecord* pair, void* image)
{
    if (pair == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    const PfResult a = pfBackupRecordRead(&pair[0], image);
    if (a == PF_OK)
        return PF_OK;
    if (a > -20 || a == PF_BACKUP_ERR_NOT_INIT) // a memory error, or nothing to read with
        return a;
    const PfResult b = pfBackupRecordRead(&pair[1], image);
    if (b != PF_OK)
        return b;
    return pfBackupRecordWrite(&pair[0], image); // repair copy A from B
}

PfResult pfBackupRecordWriteDup(const PfBackupRecord* pair, void* image)
{
    if (pair == nullptr || image == nullptr)
        return PF_BACKUP_ERR_PARAM;
    // B first: while A is rewritten, B holds a complete old or new record.
    const PfResult b = pfBackupRecordWrite(&pair[1], image);
    if (isMemoryError(b) || b == PF_BACKUP_ERR_NOT_INIT)
        return b;
    return pfBackupRecordWrite(&pair[0], image);
}

} // extern "C"
