// Platform mode: the backup blocks as checksummed records in the simulated SRAM.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/ErrorBackupView.h"
#include "cabinet/SystemContext.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "TestSupport.h"

#include "PlatformServer.h"
#include "pfdrivers/SimPlatform.h"
#include "win32/Socket.h"
#include "platform/PfBackup.h"
#include "platform/PfEeprom.h"
#include "platform/PfSram.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using cabinet_test::ScratchDir;

class BackupSram : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("MS_IPC_NAMESPACE", ("cabtest" + std::to_string(getpid())).c_str(), 1);
        sim = std::make_unique<pfsim::SimPlatform>(dir.path().string(), 0);
        ASSERT_EQ(pfEepromInit(nullptr), PF_OK);
        ASSERT_EQ(pfSramInit(), PF_OK);
        ASSERT_EQ(pfBackupInit(), PF_OK);
    }
    void TearDown() override
    {
        pfBackupExit();
        pfSramExit();
        pfEepromExit();
        sim.reset();
    }
    std::unique_ptr<app::BackupUserAppli> open()
    {
        app::BackupConfig config;
        config.usePf = true;
        config.gameId = "MSLT0001";
        config.saveFilePath = dir.savePath();
        auto m = std::make_unique<app::BackupUserAppli>(std::move(config));
        m->initialize();
        return m;
    }

    ScratchDir dir{"sram"};
    std::unique_ptr<pfsim::SimPlatform> sim;
};

TEST_F(BackupSram, FreshMemoryThenRoundTrip)
{
    {
        auto m = open();
        EXPECT_TRUE(m->platformMode());
        EXPECT_FALSE(m->firstReadOk());
        EXPECT_FALSE(m->restoreAll());
        m->setDefaultAll();
        m->common()->setCredits(4);
        ASSERT_TRUE(m->writeBackAll());
    }
    // Copy 2 of block 0 (region 1) at 0x4200: check word over the rest, id, then the data.
    std::uint8_t raw[512];
    ASSERT_TRUE(sim->sram.peek(0x4200, raw, sizeof raw));
    EXPECT_EQ(raw[0] | raw[1] << 8 | raw[2] << 16 | std::uint32_t(raw[3]) << 24, std::uint32_t(crc32(0, raw + 4, 508)));
    EXPECT_EQ(raw[8 + 21], 20); // credit 20 hundredths
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save"));

    auto m = open();
    EXPECT_TRUE(m->firstReadOk());
    ASSERT_TRUE(m->restoreAll());
    EXPECT_EQ(m->common()->getCredits(), 4u);
}

TEST_F(BackupSram, BadRecordInOneCopyTakesTheOtherForEveryBlock)
{
    {
        auto m = open();
        m->setDefaultAll();
        m->common()->setCredits(1);
        ASSERT_TRUE(m->writeBackAll());
        m->common()->setCredits(2);
        m->getBlock(5)->data()[0] = 9;
        ASSERT_TRUE(m->writeBackAll());
    }
    // Spoil copy 1 of block 5 (region 10 at 0x10400) and give copy 1 of block 0 another credit.
    std::uint8_t junk = 0x5A;
    ASSERT_TRUE(sim->sram.poke(0x10400 + 100, &junk, 1));
    auto m = open();
    ASSERT_TRUE(m->restoreAll());
    EXPECT_EQ(m->common()->getCredits(), 2u);
    EXPECT_EQ(m->getBlock(5)->data()[0], 9);
    // The restore repaired copy 1 at once: its record is whole again.
    std::uint8_t raw[1536];
    ASSERT_TRUE(sim->sram.peek(0x10400, raw, sizeof raw));
    EXPECT_EQ(raw[0] | raw[1] << 8 | raw[2] << 16 | std::uint32_t(raw[3]) << 24,
              std::uint32_t(crc32(0, raw + 4, sizeof raw - 4)));
    EXPECT_EQ(raw[8], 9);
}

} // namespace

namespace {

// The system context in platform mode over the simulated machine (no service processes: the
// arcade layer reports the master process missing, the memories still start).
class SystemContextPlatform : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("MS_IPC_NAMESPACE", ("cabctx" + std::to_string(getpid())).c_str(), 1);
        sim = std::make_unique<pfsim::SimPlatform>(dir.path().string(), 0);
    }
    // A platform-mode context started as the game starts it, reporting to errors.
    std::unique_ptr<app::SystemContext> start(app::ErrorManager& errors, const char* projectName = nullptr)
    {
        app::SystemConfig config;
        config.usePf = 1;
        config.gameId = "MSLT0001";
        if (projectName != nullptr)
            config.projectName = projectName;
        config.saveFilePath = dir.savePath();
        auto context = std::make_unique<app::SystemContext>(config);
        context->initialize();
        errors.init(app::makeErrorBackupView(*context->backup()), nullptr);
        context->setErrorManager(&errors);
        context->checkBackupAtStart();
        context->setBackupWriteEnabled(1);
        return context;
    }
    std::unique_ptr<pfsim::SimPlatform> sim;
    ScratchDir dir{"sram-context"};
};

TEST_F(SystemContextPlatform, PushSwitchesOneAndTwoHeldAtStartClearTheBackup)
{
    {
        app::ErrorManager errors;
        auto context = start(errors);
        errors.clearAll();
        context->backup()->common()->setCredits(6);
        context->update();
        context->terminate();
    }
    sim->smbus.setPins(0xFF, 0xF3); // push switches 1 and 2 closed
    app::ErrorManager errors;
    auto context = start(errors);
    EXPECT_EQ(context->backup()->common()->getCredits(), 0u);
    EXPECT_FALSE(errors.isActive(app::ErrorBackupManualClear)); // raised, then taken back
    EXPECT_FALSE(errors.isActive(app::ErrorBackupDataBad)); // the restore itself was good
    context->terminate();
}

// The same with the platform's service processes answering (storage: one storage, mounts).
class SystemContextServices : public SystemContextPlatform {
protected:
    void SetUp() override
    {
        SystemContextPlatform::SetUp();
        WSADATA data;
        WSAStartup(MAKEWORD(2, 0), &data);
        server = pfsim::PlatformServer::startOnFreePorts();
        ASSERT_NE(server, nullptr);
        setenv("MS_PCP_PORT_OFFSET", std::to_string(server->portOffset()).c_str(), 1);
    }
    void TearDown() override
    {
        server->stop();
        unsetenv("MS_PCP_PORT_OFFSET");
        WSACleanup();
    }
    std::unique_ptr<pfsim::PlatformServer> server;
};

TEST_F(SystemContextServices, KeyFileOnTheSaveStorageWritesTheSramDumpAndMeterLog)
{
    for (const int round : {0, 1, 2}) {
        // Round 0 finds a fresh memory (bad restore: no probe) and stores it; 1 has no key file, 2 has one.
        const bool withKey = round == 2;
        if (withKey)
            std::ofstream(dir.path() / "korvane.key") << "key";
        app::SystemConfig config;
        config.usePf = 1;
        config.gameId = "MSLT0001";
        config.saveFilePath = dir.savePath();
        std::vector<std::string> log;
        config.log = [&log](int, const char* text) { log.push_back(text); };
        app::SystemContext context(config);
        context.initialize();
        context.checkBackupAtStart();
        context.setBackupWriteEnabled(1);
        context.update();
        EXPECT_EQ(context.keyFileFound(), withKey);
        // The probe mounts the save storage once the restore is good; round 0's fresh memory has none.
        EXPECT_EQ(context.logStorageMounted(), round > 0);
        EXPECT_EQ(app::isLogStorageMounted(), round > 0);
        if (round > 0) {
            EXPECT_NE(std::find(log.begin(), log.end(), withKey ? "USB_MEMORY FILE exists.\n" : "key file not exists.\n"),
                      log.end());
        }
        EXPECT_EQ(std::filesystem::exists(dir.path() / "log_sram"), withKey);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "log_meter"), withKey);
        context.terminate();
    }
    const auto dumps = std::filesystem::directory_iterator(dir.path() / "log_sram");
    const auto folder = *std::filesystem::begin(dumps);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 46);
}

TEST_F(SystemContextPlatform, RestoreCheckAndWriteBackThroughTheArcadeLayer)
{
    {
        app::ErrorManager errors;
        auto context = start(errors, "MARLOW");
        ASSERT_TRUE(context->usePf());
        EXPECT_TRUE(errors.isActive(app::ErrorBackupDataBad));
        errors.clearAll();
        context->backup()->common()->setCredits(6);
        context->update();
        EXPECT_FALSE(errors.isActive(app::ErrorBackupDataBad));
        context->terminate();
    }
    app::ErrorManager errors;
    auto context = start(errors, "MARLOW");
    EXPECT_FALSE(errors.isActive(app::ErrorBackupDataBad));
    EXPECT_EQ(context->backup()->common()->getCredits(), 6u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save"));
    context->terminate();
}

} // namespace
