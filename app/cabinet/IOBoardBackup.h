// The I/O board's backed-up state: resume data in block 0, board copy and hopper settings in block 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

// What the I/O board manager keeps so an exchange or a payout resumes after a restart.
struct IOBoardResume {
    std::uint8_t replyTag = 0;
    std::uint8_t commands[20] = {};
    std::int32_t commandCount = 0;
    std::uint8_t pulseErrorSumA = 0;
    std::uint8_t pulseErrorSumB = 0;
    std::uint16_t previousRemaining = 0; // medals still to pay when the last update ended
    std::uint16_t coinTotal = 0;
    std::uint16_t pulseWindow = 0;
    std::uint16_t paidSinceClear = 0;
    // The board's medal and coin counts as last taken: the base a later reading
    // is measured from. Counts not yet taken stay on the board above it.
    std::uint16_t counterBase[2] = {};
    // Counts read but not yet taken whose base is gone (the board's counter was
    // cleared or began again from 0 since).
    std::uint16_t carried[2] = {};
    bool baseSet[2] = {};           // the base stands for a reading of this board (false in a fresh backup)
    bool startAcknowledged = false; // the board acknowledged the start of the payout in progress
    bool testPayout = false;        // the payout in progress is the hopper test's
    // The largest drop of the remaining count between two reports of the payout in progress
    // (held at 15): what a restart takes a hopper to pay between two reports.
    std::uint8_t payoutPace = 0;
};

// The manager's view of backup memory; the backup manager's blocks stand behind it.
class IOBoardBackup {
public:
    virtual ~IOBoardBackup() = default;
    virtual IOBoardResume loadResume() = 0;
    virtual void storeResume(const IOBoardResume& resume) = 0;
    // The copy of the board's identity: b2 (u32), b1, b3, b4 and a zero byte.
    virtual void loadBoardCopy(std::uint8_t out[8]) = 0;
    virtual void storeBoardCopy(const std::uint8_t in[8]) = 0;
    virtual std::uint8_t hopperMaxPulseTime() = 0; // HOPPER MAX PULSE TIME
    virtual std::uint8_t hopperMinPulseTime() = 0; // HOPPER MIN PULSE TIME
    // Medals the hopper test paid, to the system meter's test total (never to the credit).
    virtual void addTestPaidOut(std::uint32_t medals) = 0;
};

// The view over the records themselves: the common record of block 0 and the
// setting and version record of block 1, packed little-endian, changed in place.
class RecordIOBoardBackup final : public IOBoardBackup {
public:
    static constexpr std::size_t kResumeOffset = 132; // in the common record
    static constexpr std::size_t kResumeSize = 35;
    // In the record's spare bytes before the resume area: the two carried counts
    // and the two counter bases (u16 each), and a flags byte (bit 0 start
    // acknowledged, bits 1 and 2 the medal and coin bases set, bit 3 test payout, bits 4-7
    // the payout's pace).
    static constexpr std::size_t kCarriedOffset = 120;
    static constexpr std::size_t kCounterBaseOffset = 126;
    static constexpr std::size_t kPayoutFlagsOffset = 130;
    static constexpr std::size_t kBoardCopyOffset = 82; // in the setting and version record
    static constexpr std::size_t kMaxPulseOffset = 119;
    static constexpr std::size_t kMinPulseOffset = 120;

    // sysMeterRecord: block 2's record for the hopper test total; null drops it.
    RecordIOBoardBackup(std::uint8_t* commonRecord, std::uint8_t* settingRecord,
                        std::uint8_t* sysMeterRecord = nullptr)
        : common(commonRecord), setting(settingRecord), sysMeter(sysMeterRecord)
    {
    }
    IOBoardResume loadResume() override;
    void storeResume(const IOBoardResume& resume) override;
    void loadBoardCopy(std::uint8_t out[8]) override;
    void storeBoardCopy(const std::uint8_t in[8]) override;
    std::uint8_t hopperMaxPulseTime() override { return setting[kMaxPulseOffset]; }
    std::uint8_t hopperMinPulseTime() override { return setting[kMinPulseOffset]; }
    void addTestPaidOut(std::uint32_t medals) override;

private:
    std::uint8_t* common;
    std::uint8_t* setting;
    std::uint8_t* sysMeter;
};

} // namespace app
