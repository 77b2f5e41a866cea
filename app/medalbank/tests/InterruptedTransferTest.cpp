// The interrupted-transfer report: error 36 or 37 once per pending record, with its two access texts.
#include "medalbank/MbInterruptedTransfer.h"

#include "cabinet/BackupSysMeter.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

app::MedalBankRecord record(uint8_t kind)
{
    tm t{};
    t.tm_year = 111, t.tm_mon = 2, t.tm_mday = 2, t.tm_hour = 9, t.tm_min = 15, t.tm_sec = 30, t.tm_isdst = -1;
    app::MedalBankRecord r;
    r.time = static_cast<uint64_t>(mktime(&t));
    r.kind = kind;
    r.values[0] = 250, r.values[1] = 500, r.values[2] = 900;
    r.medalBankId = 4050300;
    return r;
}

TEST(InterruptedTransfer, ReportedOnceWithItsTexts)
{
    struct Case {
        uint8_t kind;
        uint32_t error;
        const char* use;
    };
    for (const Case c : {Case{0, 36, "預け入れ"}, Case{1, 37, "払い出し"}}) {
        app::BackupSysMeter sys;
        sys.setPendingMedalBankRecord(record(c.kind));
        EXPECT_EQ(c.error, app::takeInterruptedTransfer(sys).error);
        EXPECT_EQ(0u, app::takeInterruptedTransfer(sys).error);  // moved to the history: reported once
        uint32_t error = 0;
        std::string text1, text2;
        app::formatInterruptedTransferTexts(sys, error, text1, text2);
        EXPECT_EQ(c.error, error);
        EXPECT_EQ("アクセス日時:2011/03/02 09:15:30 メダルバンクID: 4050300\n", text1);
        EXPECT_EQ(std::string("利用種別:") + c.use + " 要求枚数:     250 要求前総預かり枚数:     500 要求前メダル数:     900",
                  text2);
    }
}

// A pending record written by an earlier build with the card's access code: the history keeps none of it,
// and the report is the same.
TEST(InterruptedTransfer, AccessCodeOfAnOlderRecordDoesNotReachTheHistory)
{
    app::BackupSysMeter sys;
    app::MedalBankRecord r = record(0);
    for (int i = 0; i < 16; ++i)
        r.accessCode[i] = static_cast<uint8_t>(0xA0 + i);
    sys.setPendingMedalBankRecord(r);
    EXPECT_EQ(36u, app::takeInterruptedTransfer(sys).error);
    const app::MedalBankRecord kept = sys.medalBankHistory(0);
    EXPECT_EQ(r.time, kept.time);
    EXPECT_EQ(250u, kept.values[0]);
    EXPECT_EQ(4050300u, kept.medalBankId);
    for (uint8_t b : kept.accessCode)
        EXPECT_EQ(0, b);
}

}  // namespace
