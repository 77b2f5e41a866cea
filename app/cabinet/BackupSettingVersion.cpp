// Version record, title choice and cabinet settings of backup block 1.
#include "cabinet/BackupSettingVersion.h"

#include "cabinet/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace app {

namespace {

// Defaults of bytes 99 to 118 (the cabinet settings).
constexpr std::uint8_t kCabinetDefaults[20] = {0, 9, 3, 0, 1, 1, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 50};
// Stored as five pairs from byte 121: entries 2p and 2p + 1 are coordinates 0 and 1 of point p, so
// point 1 starts as 4200, 12266.
constexpr std::uint16_t kCalibrationDefaults[10] = {8172, 8326, 4200, 12266, 12260, 15392, 15617, 4125, 839, 1220};

// Gives max when no zero is found, so a field filled to its end needs no terminator.
std::size_t boundedLength(const std::uint8_t* text, std::size_t max)
{
    const void* end = std::memchr(text, 0, max);
    return end ? std::size_t(static_cast<const std::uint8_t*>(end) - text) : max;
}

// Bytes after the first zero are ignored, so leftovers behind a shorter text make no difference.
bool sameText(const std::uint8_t* a, const std::uint8_t* b, std::size_t max)
{
    const std::size_t la = boundedLength(a, max), lb = boundedLength(b, max);
    return la == lb && std::memcmp(a, b, la) == 0;
}

// Writes no terminator itself and relies on out being zero-filled: a 40-character text with room
// 32 fills bytes 0 to 30 and byte 31 stays zero. room must be at least 1, or room - 1 wraps. A
// null text leaves the field as it was.
void copyCut(std::uint8_t* out, const char* text, std::size_t room)
{
    if (!text)
        return;
    const std::size_t n = std::min(std::strlen(text), room - 1);
    std::memcpy(out, text, n);
}

} // namespace

AppInfoRecord AppInfoRecord::make(const char* projectName, const char* date, std::uint8_t major,
                                  std::uint8_t minor, std::uint8_t patch)
{
    AppInfoRecord r;
    copyCut(r.bytes, projectName, 32);
    copyCut(r.bytes + 32, date, 16);
    r.bytes[48] = major;
    r.bytes[49] = minor;
    r.bytes[50] = patch;
    return r;
}

void BackupSettingVersion::setDefault()
{
    clear();
    std::memcpy(work_ + 99, kCabinetDefaults, sizeof kCabinetDefaults);
    work_[119] = 50;
    work_[120] = 5;
    for (int i = 0; i < 10; ++i)
        le::put16(work_ + 121 + 2 * i, kCalibrationDefaults[i]);
}

void BackupSettingVersion::resetCabinetSettings()
{
    // Byte 109 lies inside the 20 bytes copied next, so it is saved first and put back afterwards.
    const std::uint8_t medalBankId = work_[109];
    std::memcpy(work_ + 99, kCabinetDefaults, sizeof kCabinetDefaults);
    work_[109] = medalBankId;
}

// Every stored value from 2 up means 10000; the default byte is 1, which gives 100.
std::uint32_t BackupSettingVersion::getHopperLimit() const
{
    switch (work_[103]) {
    case 0:
        return 50;
    case 1:
        return 100;
    default:
        return 10000;
    }
}

// Out-of-range indexes are ignored. The last valid pair, p 4 and c 1, lands at 121 + 16 + 2 = 139
// and so fills the block's final two bytes.
void BackupSettingVersion::setCalibrationPoint(std::uint32_t p, std::uint32_t c, std::uint16_t value)
{
    if (p < 5 && c < 2)
        le::put16(work_ + 121 + 4 * p + 2 * c, value);
}

std::int16_t BackupSettingVersion::getCalibrationPoint(std::uint32_t p, std::uint32_t c) const
{
    return p < 5 && c < 2 ? std::int16_t(le::get16(work_ + 121 + 4 * p + 2 * c)) : 0;
}

void BackupSettingVersion::setVersion(const AppInfoRecord& record)
{
    std::memcpy(work_, record.bytes, AppInfoRecord::kSize);
}

// Reports just the first difference in the order tested, so a differing date shows up only when
// the name and all three numbers match.
int BackupSettingVersion::compareVersion(const AppInfoRecord& current) const
{
    const std::uint8_t* c = current.bytes;
    if (!sameText(work_, c, 32))
        return 1;
    if (work_[48] != c[48])
        return 2;
    if (work_[49] != c[49])
        return 3;
    if (work_[50] != c[50])
        return 4;
    if (!sameText(work_ + 32, c + 32, 16))
        return 5;
    return 0;
}

void BackupSettingVersion::setIoBoardIdentity(const std::uint8_t (&identity)[8])
{
    std::memcpy(work_ + 82, identity, 8);
}

int BackupSettingVersion::compareIoBoardIdentity(const std::uint8_t (&identity)[8]) const
{
    if (std::memcmp(work_ + 82, identity, 4) != 0)
        return 6;
    // Byte 5 differing gives 7 + (5 - 4) = 8.
    for (int i = 4; i < 7; ++i)
        if (work_[82 + i] != identity[i])
            return 7 + (i - 4);
    return 0;
}

bool compareSettingByte8(const std::uint8_t* a, const std::uint8_t* b) { return a[8] != b[8]; }

} // namespace app
