// The virtual calendar clock and the SYSTEMTIME and FILETIME conversions.
#include <gtest/gtest.h>

#include <ctime>

#include "win32/SystemTime.h"

TEST(Win32SystemTime, ConversionsMatchTheUnixEpoch)
{
    SYSTEMTIME st = {1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    const ULONGLONG ticks = (ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    EXPECT_EQ(ticks, 116444736000000000ULL);
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 1970);
    EXPECT_EQ(back.wDayOfWeek, 4); // Thursday

    const SYSTEMTIME leap = {2024, 2, 0, 29, 23, 59, 59, 999};
    ASSERT_TRUE(SystemTimeToFileTime(&leap, &ft));
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wMilliseconds, 999);
    EXPECT_EQ(back.wDayOfWeek, 4);
}

TEST(Win32SystemTime, ImpossibleDatesAreRefused)
{
    FILETIME ft;
    for (SYSTEMTIME st : {SYSTEMTIME{2023, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{2024, 2, 0, 30, 0, 0, 0, 0},
                          SYSTEMTIME{2024, 0, 0, 1, 0, 0, 0, 0}, SYSTEMTIME{2024, 1, 0, 0, 0, 0, 0, 0},
                          SYSTEMTIME{2024, 1, 0, 1, 0, 0, 60, 0}}) {
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
        EXPECT_FALSE(SetLocalTime(&st));
    }
}

TEST(Win32SystemTime, SettingTheClockMovesOnlyTheVirtualClock)
{
    const std::time_t before = std::time(nullptr);
    win32::setTimeZoneBias(-540);
    const SYSTEMTIME local = {2030, 6, 0, 15, 12, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&local));
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    EXPECT_EQ(utc.wYear, 2030);
    EXPECT_EQ(utc.wHour, 3); // local 12:00 at UTC+9
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wHour, 12);
    EXPECT_LT(std::time(nullptr) - before, 5); // the host clock is untouched
    win32::resetClock();
    EXPECT_EQ(win32::clockOffsetSeconds(), 0);
}
