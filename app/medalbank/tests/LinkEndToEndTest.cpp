// Sessions over the real relay program, the simulated server's accounts, real shared memory and loopback
// TCP: every transfer moves the credit and the bank total exactly once, also when its answer is lost and
// when the game dies between the request and the answer.
#include "FakeRelay.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "mbsim/Bank.h"
#include "mbsim/GameSide.h"
#include "mbsim/MedalBankServer.h"
#include "medalbank/Connection.h"
#include "medalbank/Core.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbBufferBackupCallback.h"
#include "medalbank/MbCallbacks.h"
#include "medalbank/MbInterruptedTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using mbAppliBase::FrontEnd;

constexpr uint32_t kUser = 5001;
constexpr uint32_t kTerminal = (3 + 40500) * 100;

// A loopback address of this process (port 7000 on it is ours alone), as the relay tests reserve theirs.
uint32_t serverAddress()
{
    const uint32_t pid = static_cast<uint32_t>(getpid());
    return (127u << 24) | ((164u + ((pid >> 8) & 0x3F)) << 16) | ((pid & 0xFF) << 8) | 7u;
}

// The game's side: backup blocks in files, the records with their game effects, the front end.
class Game {
public:
    explicit Game(const std::string& dir)
    {
        app::BackupConfig config;
        config.saveFilePath = dir + "/";
        config.gameId = "MSLT0001";
        config.durableWrites = false;
        backup = std::make_unique<app::BackupUserAppli>(std::move(config));
        backup->initialize();
        if (!backup->restoreAllFromFiles()) {
            backup->setDefaultAll();
            backup->common()->addMedals(1000);
            backup->writeBackAllToFiles();
        }
        context.backup = backup.get();
        fe = std::make_unique<FrontEnd>(kTerminal, 0, 0);
        mbAppliBase::setupFrontEnd(*fe, new app::MbPlumaCallback(5));
        auto* records = new app::MbBufferBackupCallback(buffer, nullptr, context);
        records->setTitleMeter(meter);
        fe->setBackup(records);
        fe->setErrorCallback(new app::MbErrorCallback(fe.get()));
        fe->operationTimeoutEnabled = false;
    }

    void start(bool direct)
    {
        FrontEnd::Parameter p;
        p.creditMedals = backup->common()->getCreditMedals();
        p.creditPerMedal = 1;
        p.creditLimitMedals = 5000;
        p.cardKind = 64;
        std::memcpy(p.cardCode, "00112233445566778899AABBCCDDEEFF", 32);
        fe->setParameter(p);
        fe->start(0);
        fe->setDirectDeposit(direct);
    }

    // One frame. While a request is out the frames keep real time (30 fps), so the 20 s time-out
    // means what it means against the relay's own timers; screens in between run fast.
    void frame()
    {
        const bool waiting = fe->getConnection()->requestState == mbAppliBase::Connection::StateInProgress;
        fe->update(33, 0);
        backup->writeBackAllToFiles();
        std::this_thread::sleep_for(std::chrono::milliseconds(waiting ? 33 : 1));
    }

    // Bounded in real time, generously: what the mode waits for (the relay, the server) takes wall
    // time however fast the screens between run.
    bool runUntilMode(uint32_t mode)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end && fe->getMode() != mode)
            frame();
        return fe->getMode() == mode;
    }

    void press(uint32_t key)
    {
        fe->setKey(key);
        for (int i = 0; i < 3; ++i)
            frame();
    }

    void typeNumber(const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(static_cast<uint32_t>(*d - '0'));
    }

    // Opening, PIN and operation select, the amount and OK.
    void transfer(uint32_t operationKey, const char* amount)
    {
        start(false);
        ASSERT_TRUE(runUntilMode(5));
        typeNumber("1234");
        press(FrontEnd::KeyOk);
        ASSERT_TRUE(runUntilMode(4));
        press(operationKey);
        ASSERT_TRUE(runUntilMode(operationKey == FrontEnd::KeyDeposit ? 6 : 7));
        typeNumber(amount);
        press(FrontEnd::KeyOk);
    }

    void finish()
    {
        ASSERT_TRUE(runUntilMode(fe->getOperation() == 2 ? 13 : 12))
            << "mode " << fe->getMode() << " code " << fe->getCode();
        press(FrontEnd::KeyOk);
        ASSERT_TRUE(runUntilMode(15));
        fe->close();
    }

    uint32_t credit() const { return backup->common()->getCreditMedals(); }

    std::unique_ptr<app::BackupUserAppli> backup;
    app::MbGameContext context;
    uint8_t buffer[mbAppliBase::kRecordsBufferSize] = {};
    uint8_t meter[1024] = {};
    std::unique_ptr<FrontEnd> fe;
};

class LinkEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mbtest::privateScope();
        char tmpl[] = "/tmp/mbe2eXXXXXX";
        dir = mkdtemp(tmpl);
        bank.setAccount(kUser, "1234", 500);
        server = std::make_unique<sim::medalbank::MedalBankServer>(serverAddress());
        sim::medalbank::Script script;
        script.bank = &bank;
        server->setScript(script);
        ASSERT_TRUE(server->start());
        ASSERT_TRUE(relay.start({}, dir + "/relay.txt"));
    }
    void TearDown() override
    {
        relay.kill();
        server->stop();
        std::filesystem::remove_all(dir);
    }

    // The game points its link at the simulated server before the first session.
    std::unique_ptr<Game> game()
    {
        auto g = std::make_unique<Game>(dir);
        g->fe->getConnection()->setServerAddress(serverAddress());
        return g;
    }

    std::string dir;
    sim::medalbank::Bank bank;
    std::unique_ptr<sim::medalbank::MedalBankServer> server;
    sim::medalbank::RelayProcess relay;
};

TEST_F(LinkEndToEndTest, DepositAndPayMoveCreditAndBankOnce)
{
    auto g = game();
    g->transfer(FrontEnd::KeyDeposit, "250");
    g->finish();
    EXPECT_EQ(750, bank.total(kUser));
    EXPECT_EQ(750u, g->credit());
    g->transfer(FrontEnd::KeyPay, "100");
    g->finish();
    EXPECT_EQ(650, bank.total(kUser));
    EXPECT_EQ(850u, g->credit());
    EXPECT_EQ(2u, bank.transfers());
    EXPECT_EQ(0u, g->backup->sysMeter()->pendingMedalBankRecord().time);
}

TEST_F(LinkEndToEndTest, LostAnswersAreNeitherRepeatedNorLost)
{
    auto g = game();
    bank.loseTransferAnswers(1);
    g->transfer(FrontEnd::KeyDeposit, "250");
    g->finish();
    bank.loseTransferAnswers(1);
    g->transfer(FrontEnd::KeyPay, "100");
    g->finish();
    EXPECT_EQ(2u, bank.transfers());
    EXPECT_EQ(650, bank.total(kUser));
    EXPECT_EQ(850u, g->credit());
}

// The game process dies after the server applied the deposit and before its answer: at the next start the
// transfer is reported once (error 36 with its record), the credit is not touched from an unreported
// value, and the next session runs on the same link.
TEST_F(LinkEndToEndTest, PowerCutBetweenRequestAndAnswer)
{
    bank.holdTransferAnswers(true);
    pid_t child = -1;
    std::string filter = "--gtest_filter=LinkEndToEndChild.DepositUntilKilled";
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), filter.data(), nullptr};
    setenv("MB_E2E_DIR", dir.c_str(), 1);
    setenv("MB_E2E_ADDRESS", std::to_string(serverAddress()).c_str(), 1);
    ASSERT_EQ(0, posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ));
    unsetenv("MB_E2E_DIR");
    for (int i = 0; i < 3000 && bank.transfers() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(1u, bank.transfers());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its backup is written every frame
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    bank.holdTransferAnswers(false);
    bank.release();  // the relay now gets the answer nobody takes

    auto g = game();
    const app::MedalBankRecord pending = g->backup->sysMeter()->pendingMedalBankRecord();
    ASSERT_NE(0u, pending.time);
    EXPECT_EQ(0, pending.kind);
    EXPECT_EQ(250u, pending.values[0]);
    EXPECT_EQ(1000u, g->credit());  // not booked from an answer the game never had
    EXPECT_EQ(750, bank.total(kUser));

    const app::InterruptedTransfer report = app::takeInterruptedTransfer(*g->backup->sysMeter());
    EXPECT_EQ(36u, report.error);
    EXPECT_EQ(0u, g->backup->sysMeter()->pendingMedalBankRecord().time);
    EXPECT_EQ(0u, app::takeInterruptedTransfer(*g->backup->sysMeter()).error);  // reported once

    g->transfer(FrontEnd::KeyDeposit, "100");
    g->finish();
    EXPECT_EQ(850, bank.total(kUser));
    EXPECT_EQ(900u, g->credit());
    EXPECT_EQ(2u, bank.transfers());
}

// Runs only as the child of the power-cut test.
TEST(LinkEndToEndChild, DepositUntilKilled)
{
    const char* dir = std::getenv("MB_E2E_DIR");
    if (!dir)
        GTEST_SKIP() << "child of PowerCutBetweenRequestAndAnswer";
    mbtest::privateScope();
    Game g(dir);
    g.fe->getConnection()->setServerAddress(static_cast<uint32_t>(std::stoul(std::getenv("MB_E2E_ADDRESS"))));
    g.transfer(FrontEnd::KeyDeposit, "250");
    for (;;)
        g.frame();  // until the parent kills this process
}

}  // namespace
