// The arcade layer's backup regions: checksummed record pairs laid out in the application SRAM and EEPROM.
#pragma once

#include <cstdint>

namespace oreArcade2 {

// What the owner of a region describes. The buffer stays the owner's and must
// outlive the region.
struct RegionSetupInfo {
    std::uint32_t size = 0;     // bytes of the owner's data
    void* buffer = nullptr;
    std::uint32_t unused = 0;
    std::uint32_t reserved = 0; // bytes between the record header and the data
    std::uint8_t duplicate = 1; // a second copy right after the first
    std::uint8_t crc = 1;       // the record has a check word
    std::uint8_t id = 1;        // the record carries the game identifier
};

// Results of the region operations.
enum RegionResult : std::uint32_t {
    kRegionOk = 0,
    kRegionAddress = 1,        // address check failed
    kRegionCrc = 2,            // check word wrong
    kRegionId = 3,             // identifier wrong
    kRegionNotConstructed = 4, // the region, or an earlier one, is not set up
    kRegionOverflow = 5,       // the area is full
    kRegionBadArgument = 6,    // or the manager is not initialised
    kRegionOther = 7,
};

// One manager per process. Regions are packed in index order from the
// area's start, each copy aligned to its memory, and are read and written as
// duplicated records through a scratch image as large as the area.
class BackupManager {
public:
    // Platform type 0 (the game's choice) or 1 selects the area table.
    static void initialize(std::uint32_t platformType, std::uint32_t maxSramRegions, std::uint32_t maxEepromRegions);
    static void finalize();
    static bool isInitialized();
    // The first four characters, the first one in the most significant byte.
    static void setGameId(const char* id);
    static std::uint32_t getGameId();
    static std::uint32_t getHeaderSize(bool crc, bool id);
    static std::uint32_t getSramAlignment();
    static std::uint32_t getEepromAlignment();

    static std::uint32_t setupRegionBuSram(std::int32_t index, const RegionSetupInfo& info);
    static std::uint32_t setupRegionEeprom(std::int32_t index, const RegionSetupInfo& info);
    static std::uint32_t readRegionBuSram(std::int32_t index);
    static std::uint32_t writeRegionBuSram(std::int32_t index);
    static std::uint32_t readRegionEeprom(std::int32_t index);
    static std::uint32_t writeRegionEeprom(std::int32_t index);

    // Where a set-up region's copies lie (false for one not constructed).
    struct Placement {
        std::uint32_t addressA;
        std::uint32_t addressB;
        std::uint32_t recordSize;
    };
    static bool getSramPlacement(std::int32_t index, Placement* out);
    static bool getEepromPlacement(std::int32_t index, Placement* out);
};

} // namespace oreArcade2
