// The clock module on the virtual clock: range checks, second 60, the clock record and its server-time flag.
#include "SimFixture.h"

#include <cstring>

#include "win32/SystemTime.h"

using pftest::SimTest;

namespace {

class RtcTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        win32::setTimeZoneBias(-540);
        startMemories();
    }
    void TearDown() override
    {
        win32::resetClock();
        SimTest::TearDown();
    }
};

} // namespace

TEST_F(RtcTest, SetsTheLocalClockWithoutTouchingTheHost)
{
    EXPECT_EQ(pfRtcSetTime(0, 0, 1, nullptr), PF_ERR_NOT_INIT);
    EXPECT_EQ(win32::clockOffsetSeconds(), 0);
    ASSERT_EQ(pfRtcInit(), PF_OK); // both copies blank: defaults, nothing written
    std::uint8_t raw[512];
    ASSERT_TRUE(sim->sram.peek(0x400, raw, 512));
    EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0);
    std::uint8_t record[512];
    ASSERT_EQ(pfRtcGetRecord(record), PF_OK);
    std::int32_t bias;
    std::memcpy(&bias, record + 24, 4);
    EXPECT_EQ(bias, -540);

    const PfRtcTime t = {2031, 3, 4, 5, 6, 60};
    ASSERT_EQ(pfRtcSetLocationTime(0, 0, &t), PF_OK);
    SYSTEMTIME local;
    GetLocalTime(&local);
    EXPECT_EQ(local.wYear, 2031);
    EXPECT_EQ(local.wMonth, 3);
    EXPECT_EQ(local.wDay, 4);
    EXPECT_EQ(local.wHour, 5);
    EXPECT_EQ(local.wMinute, 6);
    EXPECT_GE(local.wSecond, 59); // second 60 set as 59 (a second may have passed)

    const PfRtcTime feb30 = {2031, 2, 30, 0, 0, 0};
    EXPECT_EQ(pfRtcSetLocationTime(0, 0, &feb30), PF_RTC_ERR);
    const PfRtcTime badHour = {2031, 2, 1, 24, 0, 0};
    EXPECT_EQ(pfRtcSetLocationTime(0, 0, &badHour), PF_ERR_PARAM);

    // UTC setting from a time value when no date is given.
    ASSERT_EQ(pfRtcSetTime(86400, 0, 0, nullptr), PF_OK);
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wYear, 1970);
    EXPECT_EQ(utc.wDay, 2);
    EXPECT_EQ(pfRtcInit(), PF_ERR_ALREADY_INIT);
}

TEST_F(RtcTest, LocalSettingClearsTheServerTimeFlag)
{
    std::uint8_t image[512];
    pfSysGetDefaultRecord(9, image);
    image[32] = 1;
    image[8] = 0xAB; // a time-change field, carried unchanged
    ASSERT_EQ(pfBackupRecordWriteDup(pfSysGetBackupRecord(9), image), PF_OK);
    ASSERT_EQ(pfRtcInit(), PF_OK);
    const PfRtcTime t = {2030, 1, 1, 0, 0, 0};
    ASSERT_EQ(pfRtcSetLocationTime(0, 0, &t), PF_OK);
    std::uint8_t back[512];
    ASSERT_EQ(pfBackupRecordReadDup(pfSysGetBackupRecord(9), back), PF_OK);
    EXPECT_EQ(back[32], 0);
    EXPECT_EQ(back[8], 0xAB);
    ASSERT_EQ(pfRtcGetRecord(back), PF_OK);
    EXPECT_EQ(back[32], 0);
}

TEST_F(RtcTest, ConversionsAndMissingBackup)
{
    SYSTEMTIME st = {2000, 1, 0, 1, 0, 0, 60, 0};
    std::uint64_t t = 0;
    ASSERT_EQ(pfRtcConvertSystemToTimet(&st, &t), PF_OK);
    EXPECT_EQ(t, 946684859u); // 2000-01-01 00:00:59
    const std::int32_t back = -86400;
    ASSERT_EQ(pfRtcConvertTimetToSystem(&back, &st), PF_OK);
    EXPECT_EQ(st.wYear, 1969);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wDay, 31);
    EXPECT_EQ(pfRtcConvertSystemToTimet(nullptr, &t), PF_ERR_PARAM);
    pfBackupExit();
    EXPECT_EQ(pfRtcInit(), PF_RTC_ERR_BACKUP);
}
