// Backup block 1: the program version that wrote the memory, the selected title and the cabinet settings.
#pragma once

#include "cabinet/BackupMemory.h"

namespace app {

// The 64-byte version record (bytes 0 to 63 of block 1), built from the application settings.
struct AppInfoRecord {
    static constexpr std::uint32_t kSize = 64;
    std::uint8_t bytes[kSize] = {};

    // Name and date are cut to fit with their terminating zero.
    static AppInfoRecord make(const char* projectName, const char* date, std::uint8_t major, std::uint8_t minor,
                              std::uint8_t patch);
};

class BackupSettingVersion : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 141;
    static constexpr std::uint32_t kKeptFrom = 119, kKeptSize = 22; // hopper pulse times and touch calibration
    BackupSettingVersion() : BackupMemory(kSize) {}

    void setDefault() override;
    // The cabinet settings 99 to 118 back to defaults, keeping the MEDAL BANK SETTING ID.
    void resetCabinetSettings();

    std::uint32_t getSelectedGame() const { return work_[98]; }
    void setSelectedGame(std::uint32_t title) { work_[98] = std::uint8_t(title); }
    std::uint32_t getMaxPayMedals() const { return 9999 + 10000 * work_[99]; }
    std::uint32_t getMaxMedals() const { return 9999 + 10000 * work_[100]; }
    std::uint32_t getHopperSize() const { return 100 * (work_[101] + 1); }
    std::uint32_t getHopperSizeMode() const { return work_[102]; }
    std::uint32_t getHopperLimit() const;
    std::uint32_t getPayoutInterrupt() const { return work_[104]; }
    std::uint32_t getMedalsPerCoin() const { return work_[105]; }
    std::uint32_t getCoinBonusSlotSetting() const { return work_[106]; }
    std::uint32_t getFreePlayMode() const { return work_[107]; }
    bool isMedalBankEnabled() const { return work_[108] == 1; }
    std::uint32_t getMedalBankId() const { return work_[109]; }
    std::uint32_t getStartupMode() const { return work_[110]; }
    std::uint32_t getSoundVolume() const { return work_[118]; }
    void setSoundVolume(std::uint32_t percent) { work_[118] = std::uint8_t(percent); }
    std::uint32_t getHopperMaxPulseTime() const { return work_[119]; }
    std::uint32_t getHopperMinPulseTime() const { return work_[120]; }
    void setCalibrationPoint(std::uint32_t point, std::uint32_t coord, std::uint16_t value);
    std::int16_t getCalibrationPoint(std::uint32_t point, std::uint32_t coord) const;

    void setVersion(const AppInfoRecord& record);
    // 1 name, 2 major, 3 minor, 4 patch, 5 date differ; 0 when all match.
    int compareVersion(const AppInfoRecord& current) const;
    void setIoBoardIdentity(const std::uint8_t (&identity)[8]);
    // 6 first word, 7 to 9 bytes 4 to 6 differ; 0 otherwise (byte 7 is not compared).
    int compareIoBoardIdentity(const std::uint8_t (&identity)[8]) const;
};

// True when byte 8 of two setting images differs.
bool compareSettingByte8(const std::uint8_t* a, const std::uint8_t* b);

} // namespace app
