// Backup regions: layout by index with alignment and duplicates, transfers through scratch images, result mapping.
#include "platform/BackupManager.h"

#include <cstring>

#include "basalt/LoggerList.h"
#include "basalt/Platform.h"
#include "platform/ArcadeManager.h"
#include "platform/PfBackup.h"

namespace oreArcade2 {

namespace {

struct BackupAreaTable {
    std::uint32_t sramStart, sramEnd, eepromStart, eepromEnd;
};
constexpr BackupAreaTable kAreas[2] = {
    {0x4000, 0x3FFFF, 0x1000, 0x1FFF},
    {0x4000, 0x1FFFFF, 0x1000, 0x1FFF},
};

struct BackupRegion {
    std::uint8_t constructed;
    std::uint8_t pairAccess; // always 1: regions use the duplicated-record operations
    std::uint32_t dataOffset;
    void* buffer;
    std::uint32_t size;
    PfBackupRecord copies[2];
};

struct Side {
    BackupRegion* regions = nullptr;
    std::int32_t max = 0;
    std::uint32_t alignment = 0;
    std::uint8_t* scratch = nullptr;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t device = 0;
};

struct BackupManagerState {
    std::uint32_t gameId = 0;
    Side sram;
    Side eeprom;
    const BackupAreaTable* area = nullptr;
    bool initialised = false;
};
BackupManagerState s_bm;

// When the board has no backup devices the layout still needs alignments; the
// common board's are used, and every transfer then fails with "other".
std::uint32_t alignmentOf(std::uint32_t device, std::uint32_t fallback)
{
    const PfBackupDevice* d = pfBackupGetDevice(device);
    return d != nullptr ? d->alignment : fallback;
}

void releaseSide(Side& side)
{
    ore::Platform::deallocate(side.regions);
    ore::Platform::deallocate(side.scratch);
    side = Side{};
}

bool makeSide(Side& side, std::int32_t max, std::uint32_t start, std::uint32_t end, std::uint32_t device,
              std::uint32_t alignment)
{
    side.max = max;
    side.start = start;
    side.end = end;
    side.device = device;
    side.alignment = alignment;
    if (max > 0) {
        side.regions = static_cast<BackupRegion*>(ore::Platform::allocate(sizeof(BackupRegion) * std::size_t(max)));
        if (side.regions == nullptr)
            return false;
        for (std::int32_t i = 0; i < max; ++i)
            side.regions[i] = BackupRegion{0, 1, 0, nullptr, 0, {}};
    }
    side.scratch = static_cast<std::uint8_t*>(ore::Platform::allocate(end - start));
    if (side.scratch == nullptr)
        return false;
    std::memset(side.scratch, 0xCD, end - start);
    return true;
}

std::uint32_t mapResult(PfResult r)
{
    switch (r) {
    case PF_OK: return kRegionOk;
    case PF_BACKUP_ERR_ID: return kRegionId;
    case PF_BACKUP_ERR_CRC: return kRegionCrc;
    case PF_BACKUP_ERR_ADDRESS: return kRegionAddress;
    default: return kRegionOther;
    }
}

std::uint32_t setup(Side& side, std::int32_t index, const RegionSetupInfo& info, bool isSram)
{
    const char* name = isSram ? "setupRegionBuSram" : "setupRegionEeprom";
    char line[160];
    if (!s_bm.initialised) {
        if (isSram)
            oreUtil::logError("[oreArcade2] BackupManager::setupRegionBuSram()  not initialized yet.");
        return kRegionBadArgument;
    }
    if (index >= side.max) {
        ore::Platform::formatText(line, sizeof(line), "[oreArcade2] %s() nRegion less than MaxRegionNumber.", name);
        oreUtil::logError(line);
        return kRegionBadArgument;
    }
    if (index < 0)
        return kRegionBadArgument;
    if (info.buffer == nullptr) {
        oreUtil::logError("[oreArcade2] RegionSetupInfo is invalid.");
        return kRegionBadArgument;
    }
    BackupRegion& region = side.regions[index];
    region.constructed = 0;
    const std::uint32_t header = BackupManager::getHeaderSize(info.crc != 0, info.id != 0);
    const std::uint32_t raw = header + info.reserved + info.size;
    const std::uint32_t recordSize = (raw + side.alignment - 1) / side.alignment * side.alignment;
    region.dataOffset = header + info.reserved;
    region.buffer = info.buffer;
    region.size = info.size;
    for (std::int32_t i = 0; i < index; ++i)
        if (!side.regions[i].constructed)
            return kRegionNotConstructed;
    PfBackupRecord a{};
    a.device = side.device;
    a.crc = info.crc;
    a.idFlag = info.id;
    a.id = info.id ? s_bm.gameId : 0;
    a.size = recordSize;
    a.address = index == 0 ? side.start : side.regions[index - 1].copies[1].address + side.regions[index - 1].copies[1].size;
    PfBackupRecord b = a;
    if (info.duplicate)
        b.address = a.address + a.size;
    region.copies[0] = a;
    region.copies[1] = b;
    // The end value itself and the byte before it are never used.
    if (std::uint64_t(b.address) + b.size < side.end) {
        region.constructed = 1;
        return kRegionOk;
    }
    oreUtil::logError(isSram ? "[oreArcade2] setupRegionBuSram() over!!! BuSram size."
                             : "[oreArcade2] setupRegionEeprom() over!!! Eeprom size.");
    ore::Platform::breakpoint();
    return kRegionOverflow;
}

const BackupRegion* checkedRegion(const Side& side, std::int32_t index, const char* operation, std::uint32_t* result)
{
    char line[160];
    if (!s_bm.initialised || index < 0 || index >= side.max) {
        ore::Platform::formatText(line, sizeof(line), "[oreArcade2] %s() 'nRegion' out of range.", operation);
        oreUtil::logError(line);
        *result = kRegionBadArgument;
        return nullptr;
    }
    const BackupRegion& region = side.regions[index];
    if (!region.constructed) {
        ore::Platform::formatText(line, sizeof(line), "[oreArcade2] %s() this region is not constructed yet.", operation);
        oreUtil::logError(line);
        *result = kRegionNotConstructed;
        return nullptr;
    }
    return &region;
}

std::uint32_t readRegion(Side& side, std::int32_t index, const char* operation)
{
    std::uint32_t result = kRegionOk;
    const BackupRegion* region = checkedRegion(side, index, operation, &result);
    if (region == nullptr)
        return result;
    const PfResult r = pfBackupRecordReadDup(region->copies, side.scratch);
    if (r == PF_OK)
        std::memcpy(region->buffer, side.scratch + region->dataOffset, region->size);
    return mapResult(r);
}

std::uint32_t writeRegion(Side& side, std::int32_t index, const char* operation)
{
    std::uint32_t result = kRegionOk;
    const BackupRegion* region = checkedRegion(side, index, operation, &result);
    if (region == nullptr)
        return result;
    std::memcpy(side.scratch + region->dataOffset, region->buffer, region->size);
    return mapResult(pfBackupRecordWriteDup(region->copies, side.scratch));
}

bool placement(const Side& side, std::int32_t index, BackupManager::Placement* out)
{
    if (!s_bm.initialised || index < 0 || index >= side.max || !side.regions[index].constructed || out == nullptr)
        return false;
    const BackupRegion& r = side.regions[index];
    *out = {r.copies[0].address, r.copies[1].address, r.copies[0].size};
    return true;
}

} // namespace

void BackupManager::initialize(std::uint32_t platformType, std::uint32_t maxSramRegions, std::uint32_t maxEepromRegions)
{
    if (!ArcadeManager::isInitialized())
        oreUtil::logWarning("[oreArcade2] ArcadeManager is not initialized yet.");
    if (s_bm.initialised)
        finalize();
    if (platformType > 1) {
        oreUtil::logError("[oreArcade2] initialize() Unknown Platform type.");
        ore::Platform::breakpoint();
        return;
    }
    s_bm.area = &kAreas[platformType];
    const std::uint32_t sramAlign = alignmentOf(PF_BACKUP_APP_SRAM, 512);
    const std::uint32_t eepromAlign = alignmentOf(PF_BACKUP_APP_EEPROM, 1);
    if (!makeSide(s_bm.sram, std::int32_t(maxSramRegions), s_bm.area->sramStart, s_bm.area->sramEnd,
                  PF_BACKUP_APP_SRAM, sramAlign) ||
        !makeSide(s_bm.eeprom, std::int32_t(maxEepromRegions), s_bm.area->eepromStart, s_bm.area->eepromEnd,
                  PF_BACKUP_APP_EEPROM, eepromAlign)) {
        releaseSide(s_bm.sram);
        releaseSide(s_bm.eeprom);
        oreUtil::logError("[oreArcade2] BackupManager::initialize() out of memory.");
        return;
    }
    s_bm.initialised = true;
}

void BackupManager::finalize()
{
    if (!s_bm.initialised)
        return;
    releaseSide(s_bm.sram);
    releaseSide(s_bm.eeprom);
    s_bm.area = nullptr;
    s_bm.initialised = false;
}

bool BackupManager::isInitialized() { return s_bm.initialised; }

void BackupManager::setGameId(const char* id)
{
    std::uint32_t v = 0;
    bool ended = id == nullptr;
    for (int i = 0; i < 4; ++i) {
        ended = ended || id[i] == '\0'; // a shorter text: the rest are zeros
        v = v << 8 | (ended ? 0u : std::uint8_t(id[i]));
    }
    s_bm.gameId = v;
}

std::uint32_t BackupManager::getGameId() { return s_bm.gameId; }
std::uint32_t BackupManager::getHeaderSize(bool crc, bool id) { return (crc ? 4u : 0u) + (id ? 4u : 0u); }
std::uint32_t BackupManager::getSramAlignment() { return s_bm.initialised ? s_bm.sram.alignment : 0; }
std::uint32_t BackupManager::getEepromAlignment() { return s_bm.initialised ? s_bm.eeprom.alignment : 0; }

std::uint32_t BackupManager::setupRegionBuSram(std::int32_t index, const RegionSetupInfo& info)
{
    return setup(s_bm.sram, index, info, true);
}

std::uint32_t BackupManager::setupRegionEeprom(std::int32_t index, const RegionSetupInfo& info)
{
    return setup(s_bm.eeprom, index, info, false);
}

std::uint32_t BackupManager::readRegionBuSram(std::int32_t index) { return readRegion(s_bm.sram, index, "readRegionBuSram"); }
std::uint32_t BackupManager::writeRegionBuSram(std::int32_t index) { return writeRegion(s_bm.sram, index, "writeRegionBuSram"); }
std::uint32_t BackupManager::readRegionEeprom(std::int32_t index) { return readRegion(s_bm.eeprom, index, "readRegionEeprom"); }
std::uint32_t BackupManager::writeRegionEeprom(std::int32_t index) { return writeRegion(s_bm.eeprom, index, "writeRegionEeprom"); }

bool BackupManager::getSramPlacement(std::int32_t index, Placement* out) { return placement(s_bm.sram, index, out); }
bool BackupManager::getEepromPlacement(std::int32_t index, Placement* out) { return placement(s_bm.eeprom, index, out); }

} // namespace oreArcade2
