// Warning panels for front-end codes and reader errors, and the welcome notices.
#include "medalbank/MbWarningMessages.h"

#include <gtest/gtest.h>

namespace {

TEST(MbWarningMessages, FrontEndCodes)
{
    // Code 0 gives -1 rather than 0, because 0 is a message of its own, the one codes 2 and 3
    // pick.
    const std::pair<uint32_t, int32_t> cases[] = {{0, -1}, {1, 4},  {2, 0},  {3, 0},   {4, 1},  {5, 7},
                                                  {6, 10}, {15, 10}, {16, 2}, {17, 4}, {18, 5}, {19, 4},
                                                  {20, 5}, {21, 3},  {22, 12}, {23, 11}, {24, 6}, {25, 13},
                                                  {26, 8}, {27, 10}, {30, 10}, {31, 10}};
    for (const auto& [code, message] : cases)
        EXPECT_EQ(message, app::warningMessageOf(code)) << code;
}

TEST(MbWarningMessages, ReaderErrors)
{
    struct Case {
        uint32_t error;
        bool inUse;
        int32_t message;
    };
    // The in-use flag turns error 17 from message 0 into message 7, while error 18 gives 0 even
    // with the flag set.
    for (const Case c : {Case{0, false, -1}, Case{3, false, 8}, Case{8, false, 2}, Case{24, false, 2},
                         Case{17, false, 0}, Case{17, true, 7}, Case{18, true, 0}, Case{22, false, 0},
                         Case{1, false, 10}, Case{12, false, 10}, Case{31, false, 10}, Case{40, false, 0}})
        EXPECT_EQ(c.message, app::readerWarningOf(c.error, c.inUse)) << c.error;
}

TEST(MbWarningMessages, WelcomeNoticesInOrder)
{
    // The first argument is where the search resumes: 0 finds notice 1, then 2 (one past it) finds
    // 6, then 7 finds nothing more and gives -1.
    EXPECT_EQ(1, app::nextNotice(0, 8, 11));
    EXPECT_EQ(6, app::nextNotice(2, 8, 11));
    EXPECT_EQ(-1, app::nextNotice(7, 8, 11));
    EXPECT_EQ(4, app::nextNotice(0, 0, 15));
    EXPECT_EQ(-1, app::nextNotice(0, 9, 13));
}

}  // namespace
