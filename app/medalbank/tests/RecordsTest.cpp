// The medal-bank records: circular logs, interrupted-request check, game effects, text log and pending record.
#include "medalbank/MbBufferBackupCallback.h"
#include "medalbank/StructBackup.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "cabinet/TitleBackupBlocks.h"
#include "com/Endian.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using mbAppliBase::BackupBase;
using mbAppliBase::StructBackup;

// Zeroed memory standing in for the backup area. The log entries start 40 bytes in, behind the
// totals, so a StructBackup gets both pointers into the same block.
struct Buffer {
    uint8_t bytes[mbAppliBase::kRecordsBufferSize] = {};
    uint8_t* logs() { return bytes + 40; }
};

TEST(StructBackup, ThirteenthErrorOverwritesTheFirst)
{
    Buffer b;
    StructBackup r(b.bytes, b.logs(), nullptr);
    // Times run from 1001 to 1013 and the first value from 1 to 13, so a slot's content tells
    // which error was written there.
    for (int i = 1; i <= 13; ++i)
        r.addLog(BackupBase::LogError, 1000 + i, 1, 2, 8, i, 0, 0, 0, 0, 0, nullptr);
    int64_t time = 0;
    int32_t v[6];
    // Index -1 asks for the newest entry. The null arguments are outputs the caller does not want.
    ASSERT_TRUE(r.getLog(BackupBase::LogError, -1, &time, nullptr, nullptr, nullptr, v));
    EXPECT_EQ(1013, time);
    EXPECT_EQ(13, v[0]);
    // The size stops at the 12 slots of the ring while the count goes on to 13. The 13th error
    // lands in slot (13 - 1) % 12 = 0, over time 1001.
    EXPECT_EQ(12, r.getErrorLogSize());
    EXPECT_EQ(13u, r.getErrorCount());
    EXPECT_EQ(13u, mb::loadLe32(b.bytes + 24));  // errorCount in the totals record
    // Entry 16 (the first error slot) holds the 13th error.
    EXPECT_EQ(1013u, mb::loadLe32(b.logs() + 16 * 72));
}

TEST(StructBackup, TransactionsCountBackFromTheNewest)
{
    Buffer b;
    StructBackup r(b.bytes, b.logs(), nullptr);
    // Only the second transaction has mode 9, which getTransaction reports as out; mode 7 is
    // reported as not out. The values 10, 20 and 30 identify the entries.
    for (int i = 1; i <= 3; ++i)
        r.addLog(BackupBase::LogTransaction, 2000 + i, 1, 2, i == 2 ? 9 : 7, 10 * i, 100, 50, 3, 0, 0, nullptr);
    int32_t num = 0;
    bool isOut = false;
    ASSERT_TRUE(r.getTransaction(0, nullptr, &isOut, nullptr, &num, nullptr, nullptr, nullptr));
    EXPECT_EQ(30, num);
    EXPECT_FALSE(isOut);
    ASSERT_TRUE(r.getTransaction(1, nullptr, &isOut, nullptr, &num, nullptr, nullptr, nullptr));
    EXPECT_EQ(20, num);
    EXPECT_TRUE(isOut);
    ASSERT_TRUE(r.getTransaction(2, nullptr, nullptr, nullptr, &num, nullptr, nullptr, nullptr));
    EXPECT_EQ(10, num);
    EXPECT_EQ(3, r.countTransactions());
}

// A restart is played by building a new StructBackup over the same bytes. The constructor finds
// the mode 7 request with no transaction after it and logs an error that carries the request's
// mode and amount.
TEST(StructBackup, UnansweredRequestIsReportedOnceAfterARestart)
{
    Buffer b;
    {
        StructBackup r(b.bytes, b.logs(), nullptr);
        r.addLog(BackupBase::LogOther, 3000, 1, 2, 7, 250, 500, 900, 3, 0, 0, nullptr);
    }
    StructBackup first(b.bytes, b.logs(), nullptr);
    // The test itself logged no error, so this one comes from the constructor.
    EXPECT_EQ(1u, first.getErrorCount());
    uint32_t code = 0;
    int32_t v[6];
    ASSERT_TRUE(first.getLog(BackupBase::LogError, -1, nullptr, nullptr, nullptr, &code, v));
    EXPECT_EQ(7u, code);
    EXPECT_EQ(250, v[0]);
    // The error added by the first restart is in the buffer too, so the same request is not
    // counted again.
    StructBackup second(b.bytes, b.logs(), nullptr);
    EXPECT_EQ(1u, second.getErrorCount());
}

// Runs the records against a real backup in a temporary directory, with the title's meter in a
// plain array that the tests can read directly.
class GameRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/mbrecordsXXXXXX";
        dir = mkdtemp(tmpl);
        app::BackupConfig config;
        config.saveFilePath = dir + "/";
        config.gameId = "MSLT0001";
        config.durableWrites = false;
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
        files = std::make_unique<app::FileAccess>(dir + "/");
        context.backup = backup.get();
        context.logFiles = files.get();
        records = std::make_unique<app::MbBufferBackupCallback>(buffer.bytes, nullptr, context);
        records->setTitleMeter(meter);
    }
    void TearDown() override
    {
        // The context holds a raw pointer to the backup, so the records go before it. The
        // directory is removed only when the backup that was given its path is gone.
        records.reset();
        backup.reset();
        std::filesystem::remove_all(dir);
    }

    // Joins the log files in whatever order the directory yields them, so callers search the text
    // instead of comparing it whole. Iterating throws if nothing has created the log directory
    // yet.
    std::string textLog()
    {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir + "/log_medalbank"))
            if (e.is_regular_file()) {
                std::ifstream in(e.path());
                std::stringstream s;
                s << in.rdbuf();
                all += s.str();
            }
        return all;
    }

    std::string dir;
    std::unique_ptr<app::BackupUserAppli> backup;
    std::unique_ptr<app::FileAccess> files;
    app::MbGameContext context;
    Buffer buffer;
    uint8_t meter[1024] = {};
    std::unique_ptr<app::MbBufferBackupCallback> records;
};

TEST_F(GameRecordsTest, DepositBeyondTheCreditStopsAtZeroAndCountsInFull)
{
    backup->common()->addMedals(40);
    // Credit is 40 and the deposit 100: the credit ends at 0 instead of wrapping below it, while
    // the meter takes the full 100 and one more deposit.
    records->addOut(100, 100);
    EXPECT_EQ(0u, backup->common()->getCreditMedals());
    EXPECT_EQ(100u, mb::loadLe32(meter + app::meter_offset::MedalBankOut));
    EXPECT_EQ(1u, mb::loadLe32(meter + app::meter_offset::MedalBankOutTimes));
    records->addIn(30, 30);
    EXPECT_EQ(30u, backup->common()->getCreditMedals());
    EXPECT_EQ(30u, mb::loadLe32(meter + app::meter_offset::MedalBankIn));
}

TEST_F(GameRecordsTest, TransferEntryWritesPendingRecordAndMaskedTextLog)
{
    const char code[33] = "00112233445566778899AABBCCDDEEFF";
    // Mode 7 is stored as kind 0 in the pending record, and the first three values, 250, 500 and
    // 900, are its amounts.
    records->addLog(BackupBase::LogTransaction, 1300000000, 4050700, 5001, 7, 250, 500, 900, 3, 0, 0, code);
    const app::MedalBankRecord pending = backup->sysMeter()->pendingMedalBankRecord();
    EXPECT_EQ(1300000000u, pending.time);
    // The report after a power failure needs no access code: none is kept in backup.
    const uint8_t none[16] = {};
    EXPECT_EQ(0, std::memcmp(none, pending.accessCode, 16));
    EXPECT_EQ(0, pending.kind);
    EXPECT_EQ(250u, pending.values[0]);
    EXPECT_EQ(500u, pending.values[1]);
    EXPECT_EQ(900u, pending.values[2]);
    EXPECT_EQ(4050700u, pending.medalBankId);

    // A null access code is logged as groups of zeros, which keeps it apart from a real code,
    // whose groups are logged as x.
    records->addLog(BackupBase::LogOther, 1300000001, 4050700, 5001, 8, 250, 0, 0, 0, 0, 0, nullptr);
    const std::string log = textLog();
    EXPECT_NE(log.find(",<deposit>,5001,250,0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("type= 2,time=1300000000,mbid=4050700,uid=5001,mode=7,(250,500,900,3,0,0),"
                       "ac:xxxx-xxxx-xxxx-xxxx-xxxx\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("mode=8,(250,0,0,0,0,0),ac:0000-0000-0000-0000-0000\n"), std::string::npos) << log;
    // No part of the access code reaches the log in the clear.
    EXPECT_EQ(log.find("0011"), std::string::npos) << log;
    EXPECT_EQ(log.find("aabb"), std::string::npos) << log;

    // Clearing the transaction log also drops the pending record; a time of 0 marks it as empty.
    records->clearLog(BackupBase::LogTransaction, 0);
    EXPECT_EQ(0u, backup->sysMeter()->pendingMedalBankRecord().time);
}

TEST(AccessCodeBytes, StopsAtTheFirstCharacterThatIsNotUpperHex)
{
    // Left uninitialised on purpose of the checks below: the zeros they expect must be written by
    // the conversion. "12ABx4" gives 0x12 and 0xAB, and the 4 behind the x is not used.
    uint8_t out[16];
    app::MbBufferBackupCallback::accessCodeBytes("12ABx4", out);
    EXPECT_EQ(0x12, out[0]);
    EXPECT_EQ(0xAB, out[1]);
    EXPECT_EQ(0x00, out[2]);
    // Lower case stops the conversion at once, and the 0x12 left from the first call is cleared.
    app::MbBufferBackupCallback::accessCodeBytes("ab", out);
    EXPECT_EQ(0x00, out[0]);
}

}  // namespace
