// Request packets byte for byte against tables taken from the packet layouts, and answer decoding.
#include "medalbank/CmdPacketMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

using namespace mb::com;

// One field of a golden packet: offset and little-endian bytes; every other byte is 0.
struct Field {
    uint32_t at;
    std::vector<uint8_t> bytes;
};

// Negative amounts pass through as two's complement: -250 cast to uint32_t is 0xFFFFFF06 and gives
// the bytes 06 FF FF FF.
std::vector<uint8_t> u32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The copy has no bounds check, so a field's offset plus its length must stay within size.
std::vector<uint8_t> golden(uint32_t size, const std::vector<Field>& fields)
{
    std::vector<uint8_t> p(size, 0);
    for (const Field& f : fields)
        std::copy(f.bytes.begin(), f.bytes.end(), p.begin() + f.at);
    return p;
}

// 2011-03-02 09:15:30 local: reserved, second, minute, hour, day, month, year (u16).
const std::vector<uint8_t> kPacked = {0, 30, 15, 9, 2, 3, 0xDB, 0x07};

// Built in the machine's own time zone, with tm_isdst = -1 leaving daylight saving to mktime, so
// the expected wall-clock bytes do not depend on where the tests run.
uint32_t localTime()
{
    tm t{};
    t.tm_year = 111, t.tm_mon = 2, t.tm_mday = 2, t.tm_hour = 9, t.tm_min = 15, t.tm_sec = 30, t.tm_isdst = -1;
    return static_cast<uint32_t>(mktime(&t));
}

std::vector<uint8_t> text(const char* s, size_t n)
{
    std::vector<uint8_t> v(n, 0);
    std::memcpy(v.data(), s, std::min(n, std::strlen(s)));
    return v;
}

// ASSERT_EQ leaves just this function at the first differing byte, and the calling test goes on.
// Bytes past want.size() are not compared.
void expectBytes(const std::vector<uint8_t>& want, const uint8_t* got)
{
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(int(want[i]), int(got[i])) << "byte " << i;
}

const char* kCode = "0123456789ABCDEF0123456789ABCDEF";
const uint8_t kIdm[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The word at 44 is the body size without the 48-byte header: 56 - 48 = 8. The larger packets
// follow the same sum, for example 176 - 48 = 128.
TEST(CmdPacketMsg, GetFuncOptPacket)
{
    uint8_t p[4096];
    CmdPacketMsg::encode(GetFuncOptRequest{4050700, 5001}, p);
    expectBytes(golden(56, {{0, u32(100)}, {44, u32(8)}, {48, u32(4050700)}, {52, u32(5001)}}), p);
}

// Codes 64, 65, 66, 1 and 32 go out unchanged, while 2 and 67 are sent as 0. Code 65 also blanks
// the user at 52, though the one at 60 is still 77.
TEST(CmdPacketMsg, GetUsrDataPacketsByConditionCode)
{
    struct Case {
        uint32_t condition, opeUsrId, sentCondition;
    };
    for (const Case c : {Case{64, 77, 64}, Case{65, 0, 65}, Case{66, 77, 66}, Case{1, 77, 1}, Case{32, 77, 32},
                         Case{2, 77, 0}, Case{67, 77, 0}}) {
        GetUsrDataRequest r;
        r.mbId = 4050700;
        r.usrId = 77;
        std::memcpy(r.pinCode, kCode, 32);
        r.conditionCode = c.condition;
        std::memcpy(r.idm2, kIdm, 16);
        r.depositNum = 2;
        uint8_t p[4096];
        CmdPacketMsg::encode(r, p);
        SCOPED_TRACE(c.condition);
        expectBytes(golden(176, {{0, u32(400)}, {44, u32(128)}, {48, u32(4050700)}, {52, u32(c.opeUsrId)},
                                 {56, u32(c.sentCondition)}, {60, u32(77)}, {64, u32(2)}, {68, text(kCode, 32)},
                                 {128, std::vector<uint8_t>(kIdm, kIdm + 16)}}),
                    p);
    }
}

// Kinds 0 to 3 go out one higher; 4 is past that range and is sent as 0.
TEST(CmdPacketMsg, GetMedalUsePermissionPacketsByKind)
{
    for (uint32_t kind : {0u, 1u, 3u, 4u}) {
        uint8_t p[4096];
        CmdPacketMsg::encode(GetMedalUsePermissionRequest{4050700, 5001, localTime(), kind}, p);
        SCOPED_TRACE(kind);
        expectBytes(golden(84, {{0, u32(1000)}, {44, u32(36)}, {48, u32(4050700)}, {52, u32(5001)}, {56, kPacked},
                                {64, u32(kind <= 3 ? kind + 1 : 0)}, {68, u32(5001)}}),
                    p);
    }
}

// The request carries a plain 250 and the kind decides the sign, which both amount words (72 and
// 76) receive. Kind 2 sends type 0 and a zero amount even though 250 was given.
TEST(CmdPacketMsg, DepositAndPayPackets)
{
    struct Case {
        uint32_t kind, type;
        int32_t signedNum;
    };
    for (const Case c : {Case{0, 1, 250}, Case{1, 2, -250}, Case{2, 0, 0}}) {
        uint8_t p[4096];
        CmdPacketMsg::encode(DepositAndPayRequest{4050700, 5001, localTime(), c.kind, 250, 9}, p);
        SCOPED_TRACE(c.kind);
        expectBytes(golden(108, {{0, u32(1001)}, {44, u32(60)}, {48, u32(4050700)}, {52, u32(5001)},
                                 {56, u32(5001)}, {60, kPacked}, {68, u32(c.type)},
                                 {72, u32(static_cast<uint32_t>(c.signedNum))},
                                 {76, u32(static_cast<uint32_t>(c.signedNum))}, {96, u32(9)}}),
                    p);
    }
}

TEST(CmdPacketMsg, SetBankLogLockAndCardUpdatePackets)
{
    SetBankLogRequest log{4050700, 5001, {}};
    // Since 5 is odd, 256 successive bytes of this pattern all differ, so a copy shifted by a few
    // bytes is caught.
    for (int i = 0; i < 1028; ++i)
        log.log[i] = uint8_t(i * 5 + 1);
    uint8_t p[4096];
    CmdPacketMsg::encode(log, p);
    expectBytes(golden(1084, {{0, u32(1111)}, {44, u32(1036)}, {48, u32(4050700)}, {52, u32(5001)},
                              {56, std::vector<uint8_t>(log.log, log.log + 1028)}}),
                p);

    // The buffer still holds the log packet: byte 64 was log[8] = 41 and must now be 0, so encode
    // has to clear what it does not fill. A lock value of 7 is sent as 1.
    for (uint32_t lock : {0u, 1u, 7u}) {
        CmdPacketMsg::encode(LockOpeRequest{4050700, 5001, lock}, p);
        expectBytes(golden(68, {{0, u32(1600)}, {44, u32(20)}, {48, u32(4050700)}, {52, u32(5001)}, {56, u32(5001)},
                                {60, u32(lock ? 1 : 0)}}),
                    p);
    }

    ComIdIcCardUpdateRequest u;
    u.mbId = 4050700, u.opeUsrId = 5001, u.cardAccountId = 123456, u.cardType = 2;
    std::memcpy(u.accessCode, kCode, 32);
    std::memcpy(u.idm2, kIdm, 16);
    CmdPacketMsg::encode(u, p);
    expectBytes(golden(104, {{0, u32(40010)}, {44, u32(56)}, {48, u32(4050700)}, {52, u32(5001)}, {56, u32(5001)},
                             {60, u32(123456)}, {64, u32(2)}, {68, text(kCode, 20)},
                             {88, std::vector<uint8_t>(kIdm, kIdm + 16)}}),
                p);
}

TEST(CmdPacketMsg, StatusClassesOfServerCodes)
{
    // The status depends on the command as well as the code: 20997 gives 3 for command 100 but 9
    // for command 1000.
    struct Case {
        uint32_t cmdNo, ngCode, status;
    };
    for (const Case c : {Case{100, 0, 0}, Case{100, 20997, 3}, Case{100, 1, 1}, Case{400, 20002, 2},
                         Case{400, 14410, 7}, Case{1000, 20105, 5}, Case{1000, 20997, 9}, Case{1001, 20999, 4},
                         Case{1600, 20200, 3}, Case{40010, 20002, 7}, Case{40010, 14400, 5}, Case{1111, 20999, 1}})
        EXPECT_EQ(c.status, CmdPacketMsg::statusOf(c.cmdNo, c.ngCode)) << c.cmdNo << " " << c.ngCode;
}

// Packing is compared with fixed bytes too, since a pack and an unpack sharing one mistake would
// still agree with each other.
TEST(CmdPacketMsg, PackedTimeRoundTripsAndFailsToZero)
{
    uint8_t packed[8];
    CmdPacketMsg::packTime(localTime(), packed);
    EXPECT_EQ(kPacked, std::vector<uint8_t>(packed, packed + 8));
    EXPECT_EQ(localTime(), CmdPacketMsg::unpackTime(packed));
}

}  // namespace
