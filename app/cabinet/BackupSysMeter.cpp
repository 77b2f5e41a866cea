// Counters, trouble log and medal-bank transaction records of backup block 2.
#include "cabinet/BackupSysMeter.h"

#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"

#include <cstring>

namespace app {

using namespace sysmeter_offset;

namespace {

// Packs without padding at offsets 0, 8, 24, 25 and 37: 8 + 16 + 1 + 12 + 4 = 41 bytes, which must
// stay equal to MedalBankRecordSize. unpackRecord() mirrors these offsets.
void packRecord(std::uint8_t* p, const MedalBankRecord& r)
{
    le::put64(p, r.time);
    std::memcpy(p + 8, r.accessCode, 16);
    p[24] = r.kind;
    for (int i = 0; i < 3; ++i)
        le::put32(p + 25 + 4 * i, r.values[i]);
    le::put32(p + 37, r.medalBankId);
}

MedalBankRecord unpackRecord(const std::uint8_t* p)
{
    MedalBankRecord r;
    r.time = le::get64(p);
    std::memcpy(r.accessCode, p + 8, 16);
    r.kind = p[24];
    for (int i = 0; i < 3; ++i)
        r.values[i] = le::get32(p + 25 + 4 * i);
    r.medalBankId = le::get32(p + 37);
    return r;
}

} // namespace

// These four accessors do not check the offset; the caller must keep the whole field inside the
// block.
std::uint32_t BackupSysMeter::get32(std::uint32_t offset) const { return le::get32(work_ + offset); }
void BackupSysMeter::set32(std::uint32_t offset, std::uint32_t v) { le::put32(work_ + offset, v); }
std::uint64_t BackupSysMeter::get64(std::uint32_t offset) const { return le::get64(work_ + offset); }
void BackupSysMeter::set64(std::uint32_t offset, std::uint64_t v) { le::put64(work_ + offset, v); }

// The 128 rows of 4 bytes take 512 bytes from 84, ending exactly where the trouble log starts at
// 596.
std::uint32_t BackupSysMeter::errorCount(std::uint32_t row) const
{
    return row < 128 ? le::get32(work_ + ErrorCounts + 4 * row) : 0;
}

void BackupSysMeter::addTroubleLog(std::uint32_t row, std::uint32_t count)
{
    addTroubleLogAt(getCurrentTime(), row, count);
}

// Entry 0 is the newest: the first 19 entries move up one place, the oldest drops out, and the new
// one goes in front. The row is cut to one byte.
void BackupSysMeter::addTroubleLogAt(std::int64_t time, std::uint32_t row, std::uint32_t count)
{
    std::uint8_t* log = work_ + TroubleLog;
    // The ranges overlap, so this has to be memmove.
    std::memmove(log + TroubleEntrySize, log, TroubleEntrySize * (TroubleEntries - 1));
    le::put64(log, std::uint64_t(time));
    log[8] = std::uint8_t(row);
    le::put32(log + 9, count);
}

// Logs the row's count as it stands now, so an occurrence that the entry should include must be
// counted before this call.
void BackupSysMeter::logTrouble(std::uint32_t row)
{
    if (row < 128)
        addTroubleLog(row, errorCount(row));
}

// An entry number past the log returns a default entry, whose time of 0 reads as empty.
TroubleLogEntry BackupSysMeter::troubleLog(std::uint32_t entry) const
{
    TroubleLogEntry e;
    if (entry >= TroubleEntries)
        return e;
    const std::uint8_t* p = work_ + TroubleLog + TroubleEntrySize * entry;
    e.time = std::int64_t(le::get64(p));
    e.row = p[8];
    e.count = le::get32(p + 9);
    return e;
}

// Newest first, like the trouble log. Once 15 records are held, each push drops the oldest.
void BackupSysMeter::pushMedalBankHistory(const MedalBankRecord& record)
{
    std::uint8_t* h = work_ + MedalBankHistory;
    std::memmove(h + MedalBankRecordSize, h, MedalBankRecordSize * (MedalBankHistoryEntries - 1));
    packRecord(h, record);
}

void BackupSysMeter::setPendingMedalBankRecord(const MedalBankRecord& record)
{
    packRecord(work_ + PendingMedalBank, record);
}

// The pending record is copied, not cleared: it stays until clearPendingMedalBankRecord(), and a
// second call before that would add it to the history twice.
void BackupSysMeter::movePendingToHistory() { pushMedalBankHistory(pendingMedalBankRecord()); }

// Zeroing the record also zeroes its time, which marks it as empty.
void BackupSysMeter::clearPendingMedalBankRecord() { std::memset(work_ + PendingMedalBank, 0, MedalBankRecordSize); }

MedalBankRecord BackupSysMeter::pendingMedalBankRecord() const { return unpackRecord(work_ + PendingMedalBank); }

MedalBankRecord BackupSysMeter::medalBankHistory(std::uint32_t entry) const
{
    return entry < MedalBankHistoryEntries ? unpackRecord(work_ + MedalBankHistory + MedalBankRecordSize * entry)
                                           : MedalBankRecord{};
}

// text needs room for 2 * n characters; the byte 0x3A becomes "3A".
void hexEncode(const std::uint8_t* bytes, char* text, std::uint32_t n)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::uint32_t i = 0; i < n; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

// n counts characters, not bytes: "1F2" with n 3 writes the single byte 0x1F. On failure, bytes
// decoded before the bad character have already been written.
bool hexDecode(const char* text, std::uint8_t* bytes, std::uint32_t n)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::uint32_t i = 0; i < n; i += 2) {
        const int hi = nibble(text[i]);
        if (hi < 0)
            return false;
        if (i + 1 >= n)
            break; // an odd last character is checked but fills no byte
        const int lo = nibble(text[i + 1]);
        if (lo < 0)
            return false;
        bytes[i / 2] = std::uint8_t(hi << 4 | lo);
    }
    return true;
}

void addMeter64(std::uint8_t* field, std::uint64_t v) { le::put64(field, le::get64(field) + v); }
// The sum wraps at 32 bits: a field holding 0xFFFFFFFF plus 1 becomes 0.
void addMeter32(std::uint8_t* field, std::uint32_t v) { le::put32(field, le::get32(field) + v); }
void setMeter32(std::uint8_t* field, std::uint32_t v) { le::put32(field, v); }
std::uint64_t minMeter64(std::uint64_t a, std::uint64_t b) { return a < b ? a : b; }
// high is widened before the shift, as shifting a 32-bit value by 32 is undefined. Low 5 and high
// 1 give 4294967301.
std::uint64_t makeMeter64(std::uint32_t low, std::uint32_t high) { return std::uint64_t(high) << 32 | low; }

} // namespace app
