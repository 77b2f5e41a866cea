// Backup block 2: security counters, event times, error counts, the trouble log and medal-bank records.
#pragma once

#include "cabinet/BackupMemory.h"

namespace app {

namespace sysmeter_offset {
constexpr std::uint32_t PowerOnTimes = 0, TroubleResetTimes = 4, MainDoorOpenTimes = 8, BellyDoorOpenTimes = 12,
                        SelectorPanelOpenTimes = 16, AfterPowerOnGames = 20, AfterDoorClosedGames = 24,
                        LastPowerOn = 28, LastTroubleReset = 36, LastInitiate = 44, LastMainDoorOpen = 52,
                        LastBellyDoorOpen = 60, LastSelectorPanelOpen = 68, LastMeterClear = 76, ErrorCounts = 84,
                        TroubleLog = 596, PendingMedalBank = 856, MedalBankHistory = 897;
// The hopper test's totals (u32 each): medals and coins the selectors counted, medals paid out.
constexpr std::uint32_t TestMedalsIn = 1536, TestCoinsIn = 1540, TestPaidOut = 1544;
constexpr std::uint32_t TroubleEntrySize = 13, TroubleEntries = 20;
constexpr std::uint32_t MedalBankRecordSize = 41, MedalBankHistoryEntries = 15;
} // namespace sysmeter_offset

struct TroubleLogEntry {
    std::int64_t time = 0; // local seconds since 1970; 0 = empty
    std::uint8_t row = 0;
    std::uint32_t count = 0;
};

struct MedalBankRecord {
    std::uint64_t time = 0; // 0 = empty
    std::uint8_t accessCode[16] = {};
    std::uint8_t kind = 0; // 0 deposit, 1 payout
    std::uint32_t values[3] = {};
    std::uint32_t medalBankId = 0;
};

class BackupSysMeter : public BackupMemory {
public:
    static constexpr std::uint32_t kSize = 1548;
    BackupSysMeter() : BackupMemory(kSize) {}

    void setDefault() override { clear(); }

    std::uint32_t get32(std::uint32_t offset) const;
    void set32(std::uint32_t offset, std::uint32_t v);
    std::uint64_t get64(std::uint32_t offset) const;
    void set64(std::uint32_t offset, std::uint64_t v);

    std::uint8_t* errorCounts() { return work_ + sysmeter_offset::ErrorCounts; }
    std::uint32_t errorCount(std::uint32_t row) const;

    void addTroubleLog(std::uint32_t row, std::uint32_t count);
    void addTroubleLogAt(std::int64_t time, std::uint32_t row, std::uint32_t count);
    void logTrouble(std::uint32_t row);
    TroubleLogEntry troubleLog(std::uint32_t entry) const;

    void pushMedalBankHistory(const MedalBankRecord& record);
    void setPendingMedalBankRecord(const MedalBankRecord& record);
    void movePendingToHistory();
    void clearPendingMedalBankRecord();
    MedalBankRecord pendingMedalBankRecord() const;
    MedalBankRecord medalBankHistory(std::uint32_t entry) const;
};

// Two uppercase hexadecimal characters per byte, high nibble first, no terminator.
void hexEncode(const std::uint8_t* bytes, char* text, std::uint32_t n);
// Reads n characters ("0"-"9", "A"-"F" only); false at the first other character.
bool hexDecode(const char* text, std::uint8_t* bytes, std::uint32_t n);

// Meter arithmetic on little-endian fields of any block.
void addMeter64(std::uint8_t* field, std::uint64_t v);
void addMeter32(std::uint8_t* field, std::uint32_t v);
void setMeter32(std::uint8_t* field, std::uint32_t v);
std::uint64_t minMeter64(std::uint64_t a, std::uint64_t b);
std::uint64_t makeMeter64(std::uint32_t low, std::uint32_t high);

} // namespace app
