// Byte layout of the I/O board's resume data and board copy in the backup records.
#include "cabinet/IOBoardBackup.h"

#include <cstring>

#include "cabinet/BackupSysMeter.h"

namespace app {

namespace {

std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

} // namespace

// Offsets within the resume area (common record offset 132 + n):
// 0 reply tag, 1 commands[20], 21 command count (i32), 25 sum A, 26 sum B,
// 27 previous remaining, 29 coin total, 31 pulse window, 33 paid since clear;
// before it, record offsets 120 and 122 the carried counts, 126 and 128 the
// counter bases, 130 the payout flags (bits 4-7 the payout's pace).
IOBoardResume RecordIOBoardBackup::loadResume()
{
    const std::uint8_t* p = common + kResumeOffset;
    IOBoardResume r;
    r.replyTag = p[0];
    std::memcpy(r.commands, p + 1, sizeof r.commands);
    std::uint32_t count = std::uint32_t(p[21]) | std::uint32_t(p[22]) << 8 | std::uint32_t(p[23]) << 16 |
                          std::uint32_t(p[24]) << 24;
    r.commandCount = std::int32_t(count);
    r.pulseErrorSumA = p[25];
    r.pulseErrorSumB = p[26];
    r.previousRemaining = get16(p + 27);
    r.coinTotal = get16(p + 29);
    r.pulseWindow = get16(p + 31);
    r.paidSinceClear = get16(p + 33);
    const std::uint8_t flags = common[kPayoutFlagsOffset];
    for (int i = 0; i < 2; ++i) {
        r.counterBase[i] = get16(common + kCounterBaseOffset + 2 * i);
        r.carried[i] = get16(common + kCarriedOffset + 2 * i);
        r.baseSet[i] = (flags >> (1 + i) & 1) != 0;
    }
    r.startAcknowledged = (flags & 1) != 0;
    r.testPayout = (flags & 8) != 0;
    r.payoutPace = std::uint8_t(flags >> 4);
    return r;
}

void RecordIOBoardBackup::storeResume(const IOBoardResume& r)
{
    std::uint8_t* p = common + kResumeOffset;
    p[0] = r.replyTag;
    std::memcpy(p + 1, r.commands, sizeof r.commands);
    std::uint32_t count = std::uint32_t(r.commandCount);
    for (int i = 0; i < 4; ++i)
        p[21 + i] = std::uint8_t(count >> (8 * i));
    p[25] = r.pulseErrorSumA;
    p[26] = r.pulseErrorSumB;
    put16(p + 27, r.previousRemaining);
    put16(p + 29, r.coinTotal);
    put16(p + 31, r.pulseWindow);
    put16(p + 33, r.paidSinceClear);
    const unsigned pace = r.payoutPace < 15 ? r.payoutPace : 15;
    std::uint8_t flags = std::uint8_t((r.startAcknowledged ? 1 : 0) | (r.testPayout ? 8 : 0) | pace << 4);
    for (int i = 0; i < 2; ++i) {
        put16(common + kCounterBaseOffset + 2 * i, r.counterBase[i]);
        put16(common + kCarriedOffset + 2 * i, r.carried[i]);
        if (r.baseSet[i])
            flags = std::uint8_t(flags | 1u << (1 + i));
    }
    common[kPayoutFlagsOffset] = flags;
}

void RecordIOBoardBackup::addTestPaidOut(std::uint32_t medals)
{
    if (sysMeter != nullptr && medals != 0)
        addMeter32(sysMeter + sysmeter_offset::TestPaidOut, medals);
}

void RecordIOBoardBackup::loadBoardCopy(std::uint8_t out[8]) { std::memcpy(out, setting + kBoardCopyOffset, 8); }
void RecordIOBoardBackup::storeBoardCopy(const std::uint8_t in[8]) { std::memcpy(setting + kBoardCopyOffset, in, 8); }

} // namespace app
