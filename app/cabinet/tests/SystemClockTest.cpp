// Date, time and duration texts and the time conversions.
#include "cabinet/SystemClock.h"

#include "win32/SystemTime.h"

#include <gtest/gtest.h>

namespace {

// Checks the date, time and duration texts and the conversions between a time count and its
// calendar fields, using fixed times so that the results can be compared exactly.
TEST(SystemClockFormats, DateAndTimeTexts)
{
    char text[64];
    app::formatDate(text, sizeof text, 0);
    EXPECT_STREQ(text, "    /  /  (   )");
    app::formatDate(text, sizeof text, 1);
    EXPECT_STREQ(text, "1970/01/01(THU)");
    app::formatDate(text, sizeof text, 1709251199); // 2024-02-29 23:59:59
    EXPECT_STREQ(text, "2024/02/29(THU)");
    app::formatTime(text, sizeof text, -5);
    EXPECT_STREQ(text, "  :  :  ");
    app::formatTime(text, sizeof text, 1709251199);
    EXPECT_STREQ(text, "23:59:59");
}

TEST(SystemClockFormats, Durations)
{
    char text[64] = "unchanged";
    // The end comes first and the start second: 10 - 20 is negative and shows as zero, not as a
    // negative duration.
    app::formatDuration(text, sizeof text, 10, 20);
    EXPECT_STREQ(text, "   0D 00H 00M 00S");
    app::formatDuration(text, sizeof text, 3 * 86400 + 4 * 3600 + 5 * 60 + 6, 0);
    EXPECT_STREQ(text, "   3D 04H 05M 06S");
}

TEST(SystemClockFormats, DaysInMonthAndConversions)
{
    SYSTEMTIME st{};
    st.wYear = 2012;
    st.wMonth = 2;
    st.wDay = 17;
    // 2012 is a leap year and 2013 is not, so February has 29 and then 28 days.
    EXPECT_EQ(app::daysInMonth(st), 29);
    st.wYear = 2013;
    EXPECT_EQ(app::daysInMonth(st), 28);
    st.wMonth = 12;
    EXPECT_EQ(app::daysInMonth(st), 31);
    const SYSTEMTIME t = app::timeToSystemTime(1709251199);
    EXPECT_EQ(t.wYear, 2024);
    // Days of the week count from Sunday as 0, so 4 is Thursday, matching the THU above.
    EXPECT_EQ(t.wDayOfWeek, 4);
    EXPECT_EQ(app::systemTimeToTime(t), 1709251199);
    EXPECT_GT(app::getCurrentTime(), 1700000000);
}

} // namespace
