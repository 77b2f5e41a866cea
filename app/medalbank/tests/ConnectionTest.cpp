// The client link and the connection over a relay stand-in on the real shared block.
#include "../../cabinet/tests/TestSupport.h"
#include "FakeRelay.h"

#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "medalbank/MbBufferBackupCallback.h"
#include "medalbank/MbInterruptedTransfer.h"

#include "medalbank/CmdPacketMsg.h"
#include "medalbank/Connection.h"
#include "medalbank/Core.h"
#include "medalbank/StructBackup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using mbAppliBase::BackupBase;
using mbAppliBase::Connection;
using mbtest::FakeRelay;
using mbtest::Reply;
using mbtest::replyPacket;

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mbtest::privateScope();
        relay = std::make_unique<FakeRelay>();
        connection = std::make_unique<Connection>(0x7F000001u, 4050700, 0);
        // Link set-up: one relay pass per frame until the core runs.
        for (int i = 0; i < 20 && mb::com::Core::getInstance()->linkState() != mb::com::Core::Running; ++i)
            frame(0);
        ASSERT_EQ(mb::com::Core::Running, mb::com::Core::getInstance()->linkState());
        relay->requests.clear();
    }
    void TearDown() override { connection.reset(); }

    void frame(uint32_t ms)
    {
        connection->update(ms);
        relay->step();
    }

    // Logged entries of one circular log, oldest first: {code, p16, p28}.
    std::vector<std::vector<int64_t>> logOf(int32_t type, int32_t size)
    {
        std::vector<std::vector<int64_t>> out;
        for (int32_t i = 0; i < size; ++i) {
            const int32_t index = (records.getLogHead(type) + i) % size;
            int64_t time = 0;
            uint32_t code = 0;
            int32_t v[6] = {};
            records.getLog(type, index, &time, nullptr, nullptr, &code, v);
            if (time != 0)
                out.push_back({code, v[0], v[1], v[3]});
        }
        return out;
    }

    std::unique_ptr<FakeRelay> relay;
    std::unique_ptr<Connection> connection;
    uint8_t buffer[mbAppliBase::kRecordsBufferSize] = {};
    mbAppliBase::StructBackup records{buffer, buffer + 40, nullptr};
};

TEST_F(ConnectionTest, SetUpPublishesAddressAndReadyBit)
{
    EXPECT_EQ(0x7F000001u, relay->serverAddress);
}

TEST_F(ConnectionTest, InitializeAndFinalizeAreCounted)
{
    mb::com::Core* core = mb::com::Core::getInstance();
    const uint32_t words[2] = {1, 0};
    core->initialize(words);  // a second reference
    core->finalize();
    EXPECT_EQ(mb::com::Core::Running, core->linkState());
    EXPECT_EQ(1, core->initializeCount());
}

TEST_F(ConnectionTest, DepositIsLoggedPostedAndAnsweredOnce)
{
    connection->setBackup(&records);
    relay->setScript([](const std::vector<uint8_t>&) {
        Reply r{replyPacket(1001, 116)};
        mb::storeLe32(r.packet.data() + 48, 750);  // totalNum
        return r;
    });
    const char code[33] = "00112233445566778899AABBCCDDEEFF";
    EXPECT_TRUE(connection->requestDeposit(1300000000, 250, 500, 900, 3, 0, code));
    EXPECT_EQ(250, records.getRequestAmount());
    for (int i = 0; i < 5 && connection->requestState == Connection::StateInProgress; ++i)
        frame(33);
    ASSERT_EQ(Connection::StateAnswered, connection->requestState);
    EXPECT_EQ(1u, connection->lastPollResult);
    EXPECT_EQ(750u, connection->transferResult.totalNum);
    ASSERT_EQ(1u, relay->requests.size());
    EXPECT_EQ(1001u, mb::loadLe32(relay->requests[0].data()));
    EXPECT_EQ(250u, mb::loadLe32(relay->requests[0].data() + 72));
    // Other log: the send and the receive; transaction log: the send with its access code.
    EXPECT_EQ((std::vector<std::vector<int64_t>>{{7, 250, 500, 3}, {8, 250, 0, 0}}), logOf(BackupBase::LogOther, 4));
    EXPECT_EQ((std::vector<std::vector<int64_t>>{{7, 250, 500, 3}}), logOf(BackupBase::LogTransaction, 16));
    char stored[32];
    ASSERT_TRUE(records.getTransaction(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, stored));
    EXPECT_EQ(0, std::memcmp(stored, code, 32));
}

TEST_F(ConnectionTest, BusySlotPostsLaterAndStillTimesOutTwentySecondsAfterTheStart)
{
    connection->setBackup(&records);
    relay->setScript([](const std::vector<uint8_t>&) { return Reply{{}, 0, true}; });
    ASSERT_TRUE(connection->requestLock(1000));  // held by the relay: the slot stays busy
    frame(33);
    EXPECT_FALSE(connection->requestDeposit(1000, 10, 0, 10, 0, 0, nullptr));
    EXPECT_EQ(1u, connection->sendPending);
    uint32_t ms = 0;
    while (connection->requestState == Connection::StateInProgress && ms < 30000) {
        frame(100);
        ms += 100;
    }
    EXPECT_EQ(Connection::StateTimedOut, connection->requestState);
    EXPECT_EQ(20000u, ms);
    EXPECT_EQ(1u, relay->requests.size());  // the deposit never went out
    const auto errors = logOf(BackupBase::LogError, 12);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ((std::vector<int64_t>{8, 0, 0, -1}), errors[0]);
}

// The answer taken in the update in which the deadline passes is kept, not timed out.
TEST_F(ConnectionTest, AnswerTakenAtTheDeadlineIsKept)
{
    connection->setBackup(&records);
    relay->setScript([](const std::vector<uint8_t>&) { return Reply{replyPacket(1001, 116), 0, true}; });
    ASSERT_TRUE(connection->requestDeposit(1000, 10, 0, 10, 0, 0, nullptr));
    for (int i = 0; i < 19; ++i)
        frame(1000);
    relay->answerWith(Reply{replyPacket(1001, 116)});
    relay->step();
    connection->update(0);  // the answer reaches the game's image
    ASSERT_EQ(Connection::StateInProgress, connection->requestState);
    connection->update(1000);  // 20000 ms: the deadline and the answer in one update
    EXPECT_EQ(Connection::StateAnswered, connection->requestState);
    EXPECT_EQ(1u, connection->lastPollResult);
    EXPECT_TRUE(logOf(BackupBase::LogError, 12).empty());
}

TEST_F(ConnectionTest, PollResultsAndTheirLogEntries)
{
    struct Case {
        const char* name;
        uint32_t cmdNo;
        Reply reply;
        uint32_t poll;
        size_t errors;
    };
    connection->setBackup(&records);
    const Case cases[] = {
        {"permission refusal counts as answered", 1000, Reply{replyPacket(1000, 96, 2, 20105)}, 1, 0},
        {"card check status 2 logs no error", 400, Reply{replyPacket(400, 56, 2, 20002)}, 2, 0},
        {"relay failure", 1600, Reply{replyPacket(1600, 48), 2}, 3, 1},
        {"answer for another command", 1001, Reply{replyPacket(1001, 116)}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t before = records.getErrorCount();
        relay->setScript([&](const std::vector<uint8_t>&) { return c.reply; });
        const uint8_t idm[16] = {};
        if (c.cmdNo == 1000)
            connection->requestDepositInfo(1000);
        else if (c.cmdNo == 400)
            connection->requestCardCheck(1000, 0, "00000000000000000000000000000000", idm, 64);
        else if (c.cmdNo == 1600)
            connection->requestLock(1000);
        else
            connection->requestUnlock(1000);  // answered as command 1001
        for (int i = 0; i < 6 && connection->requestState == Connection::StateInProgress; ++i)
            frame(33);
        EXPECT_EQ(Connection::StateAnswered, connection->requestState);
        EXPECT_EQ(c.poll, connection->lastPollResult);
        EXPECT_EQ(c.errors, records.getErrorCount() - before);
        connection->clearRequest();
    }
}

TEST_F(ConnectionTest, CustomerInformationWithoutLoggingWritesNothing)
{
    connection->setBackup(&records);
    relay->setScript([](const std::vector<uint8_t>&) {
        Reply r{replyPacket(100, 144)};
        mb::storeLe32(r.packet.data() + 60, 5);  // pinCodeRetryCount
        return r;
    });
    connection->requestFuncOpt(1000, false);
    for (int i = 0; i < 6 && connection->requestState == Connection::StateInProgress; ++i)
        frame(33);
    EXPECT_EQ(Connection::StateAnswered, connection->requestState);
    EXPECT_EQ(5u, connection->funcOptResult.options[3]);
    EXPECT_TRUE(logOf(BackupBase::LogOther, 4).empty());
}


// The game's records over a real backup whose file calls can fail: the deposit's pending
// record goes into block 2, and the power can go at any file write of a write-back.
struct StoredSession {
    explicit StoredSession(const std::string& folder, cabinet_test::FaultIo* io) : dir(folder, true)
    {
        backup = open(io);
        backup->setDefaultAll();
        EXPECT_TRUE(backup->writeBackAllToFiles());
        context.backup = backup.get();
        records = std::make_unique<app::MbBufferBackupCallback>(buffer, nullptr, context);
    }
    std::unique_ptr<app::BackupUserAppli> open(app::FileIo* io) const
    {
        app::BackupConfig config;
        config.saveFilePath = dir.savePath();
        config.gameId = "MSLT0001";
        config.io = io;
        auto b = std::make_unique<app::BackupUserAppli>(std::move(config));
        b->initialize();
        return b;
    }
    // The next start: the transfer the backup reports (0 none, 36 a deposit), once.
    uint32_t reportAfterRestart() const
    {
        auto restored = open(nullptr);
        EXPECT_TRUE(restored->restoreAllFromFiles());
        const uint32_t error = app::takeInterruptedTransfer(*restored->sysMeter()).error;
        EXPECT_TRUE(restored->writeBackAllToFiles());
        auto again = open(nullptr);
        EXPECT_TRUE(again->restoreAllFromFiles());
        EXPECT_EQ(0u, app::takeInterruptedTransfer(*again->sysMeter()).error);  // reported once
        return error;
    }

    cabinet_test::ScratchDir dir;
    std::unique_ptr<app::BackupUserAppli> backup;
    app::MbGameContext context;
    uint8_t buffer[mbAppliBase::kRecordsBufferSize] = {};
    std::unique_ptr<app::MbBufferBackupCallback> records;
};

// The power fails at every point from the deposit's request to the frames after its post:
// before the frame's write-back, at each of its file writes, between it and the next
// frame's post, and after the relay took the request. The server never holds a deposit the
// restarted game does not report as error 36, and the report comes once.
TEST_F(ConnectionTest, ATransferGoesOutOnlyAfterItsPendingRecordIsStored)
{
    relay->setScript([](const std::vector<uint8_t>&) { return Reply{replyPacket(1001, 116)}; });
    auto deposits = [&] {
        unsigned n = 0;
        for (const auto& r : relay->requests)
            n += mb::loadLe32(r.data()) == 1001 ? 1 : 0;
        return n;
    };
    // One run: the request, then frames of (post, relay, write-back) until the cut.
    // Step 0 is the request; each frame is three steps. Returns false once the run is over.
    int posted = 0;  // runs in which the relay took the deposit before the cut
    auto run = [&](cabinet_test::FaultIo& io, int cutAfterStep, uint64_t cutAtWrite) {
        relay->requests.clear();
        connection->clearRequest();
        StoredSession session("mbtransfer", &io);
        connection->setBackup(session.records.get());
        connection->storedWriteBacks = [&] { return session.backup->storedWriteBacks(); };
        io.arm(io.writes() + cutAtWrite, cabinet_test::FaultIo::Fault::Cut);
        connection->requestDeposit(1300000000, 40, 500, 900, 3, 0, nullptr);
        int step = 0;
        bool more = true;
        while (step < cutAfterStep && !io.powerOff()) {
            const int part = step++ % 3;
            if (part == 0) {
                session.backup->writeBackAllToFiles();
            } else if (part == 1) {
                connection->update(33);
            } else {
                relay->step();
                more = connection->requestState == Connection::StateInProgress || step < 12;
            }
        }
        connection->setBackup(nullptr);
        connection->storedWriteBacks = nullptr;
        const uint32_t error = session.reportAfterRestart();
        if (deposits() != 0) {
            EXPECT_EQ(36u, error) << "the server holds a deposit the game does not report";
            ++posted;
        }
        EXPECT_LE(deposits(), 1u);
        return more;
    };
    // Cuts between the steps; the writes of a write-back run on.
    int cuts = 0;
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("cut after step " + std::to_string(step));
        cabinet_test::FaultIo io;
        ++cuts;
        if (!run(io, step, ~0ull / 2))
            break;
    }
    EXPECT_GT(cuts, 6);
    EXPECT_GT(posted, 0);
    // Cuts at each file write of the first write-back after the request.
    cabinet_test::FaultIo counter;
    {
        StoredSession session("mbtransfer", &counter);
        const uint64_t before = counter.writes();
        session.backup->sysMeter()->data()[0] ^= 1;  // as the request's record does: block 2 and block 0
        ASSERT_TRUE(session.backup->writeBackAllToFiles());
        ASSERT_GT(counter.writes(), before);
        for (uint64_t w = 0; w < counter.writes() - before + 2; ++w) {
            SCOPED_TRACE("cut at write " + std::to_string(w));
            cabinet_test::FaultIo io;
            run(io, 30, w);
        }
    }
    // And with no cut at all the deposit goes out once, after the first stored frame.
    cabinet_test::FaultIo io;
    relay->requests.clear();
    connection->clearRequest();
    StoredSession session("mbtransfer", &io);
    connection->setBackup(session.records.get());
    connection->storedWriteBacks = [&] { return session.backup->storedWriteBacks(); };
    connection->requestDeposit(1300000000, 40, 500, 900, 3, 0, nullptr);
    frame(33);
    EXPECT_EQ(0u, deposits());  // nothing stored yet: not posted
    ASSERT_TRUE(session.backup->writeBackAllToFiles());
    for (int i = 0; i < 6 && connection->requestState == Connection::StateInProgress; ++i)
        frame(33);
    EXPECT_EQ(1u, deposits());
    EXPECT_EQ(Connection::StateAnswered, connection->requestState);
    connection->setBackup(nullptr);
    connection->storedWriteBacks = nullptr;
}

}  // namespace
