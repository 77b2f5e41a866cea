// The virtual calendar clock and the SYSTEMTIME and FILETIME conversions.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// What the clock is set to is kept in its battery file and read back by the next start, which
// the test stands for by forgetting the offset and keeping the clock in the same file again.
TEST(Win32SystemTime, TheBatteryKeepsTheClockThroughARestart)
{
    const auto folder = std::filesystem::temp_directory_path() / ("systemtime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string battery = (folder / "clock.txt").string();
    win32::setTimeZoneBias(0);
    win32::resetClock();
    ASSERT_TRUE(win32::keepClockIn(battery)); // no file yet: the clock as it is
    EXPECT_EQ(win32::clockOffsetSeconds(), 0);
    const SYSTEMTIME set = {2027, 12, 0, 29, 10, 0, 0, 0};
    ASSERT_TRUE(SetLocalTime(&set));
    const LONGLONG offset = win32::clockOffsetSeconds();

    // The next start: the process's offset is gone, the battery's is not.
    ASSERT_TRUE(win32::keepClockIn(""));
    win32::resetClock();
    ASSERT_EQ(win32::clockOffsetSeconds(), 0);
    ASSERT_TRUE(win32::keepClockIn(battery));
    EXPECT_EQ(win32::clockOffsetSeconds(), offset);
    SYSTEMTIME now;
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2027);
    EXPECT_EQ(now.wMonth, 12);
    EXPECT_EQ(now.wDayOfWeek, 3); // a Wednesday
    // The file as another reader sees it: the offset in 100 ns ticks, in decimal.
    std::string text;
    std::getline(std::ifstream(battery), text);
    EXPECT_NEAR(std::stoll(text) / 10000000.0, double(offset), 1.0);

    // A file that holds no offset leaves the clock alone.
    ASSERT_TRUE(win32::keepClockIn(""));
    win32::resetClock();
    std::ofstream(battery, std::ios::trunc) << "not a number";
    EXPECT_FALSE(win32::keepClockIn(battery));
    EXPECT_EQ(win32::clockOffsetSeconds(), 0);
    ASSERT_TRUE(win32::keepClockIn(""));
    std::filesystem::remove_all(folder);
}
