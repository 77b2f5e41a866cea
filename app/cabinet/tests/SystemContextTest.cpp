// Start-up backup check and per-frame write-back of the system context in PC mode.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/ErrorBackupView.h"
#include "cabinet/SystemContext.h"
#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

using cabinet_test::FaultIo;
using cabinet_test::ScratchDir;

// A disk whose fdatasync fails while failing is set (from the test thread between frames,
// while the writer is idle).
struct SyncFailIo : app::FileIo {
    std::atomic<bool> failing{false};
    int sync(int fd) override
    {
        if (failing) {
            errno = EIO;
            return -1;
        }
        return app::FileIo::sync(fd);
    }
};

struct Cabinet {
    app::SystemContext context;
    app::ErrorManager errors;

    Cabinet(const ScratchDir& dir, std::uint8_t minor = 0, const char* name = "MARLOW", app::FileIo* io = nullptr)
        : Cabinet(config(dir, minor, name, io))
    {
    }
    explicit Cabinet(app::SystemConfig c) : context(std::move(c))
    {
        EXPECT_TRUE(context.initialize());
        errors.init(app::makeErrorBackupView(*context.backup()), nullptr);
        context.setErrorManager(&errors);
        context.checkBackupAtStart();
        context.setBackupWriteEnabled(1);
    }
    static app::SystemConfig config(const ScratchDir& dir, std::uint8_t minor, const char* name, app::FileIo* io)
    {
        app::SystemConfig c;
        c.saveFilePath = dir.savePath();
        c.gameId = "MSLT0001";
        c.projectName = name;
        c.date = "2024/01/02";
        c.major = 1;
        c.minor = minor;
        c.io = io;
        return c;
    }
    app::BackupUserAppli& backup() { return *context.backup(); }
};

TEST(SystemContextStart, FreshBackupGetsDefaultsAndDataBadError)
{
    ScratchDir dir("ctx-fresh");
    Cabinet cab(dir);
    EXPECT_TRUE(cab.errors.isActive(app::ErrorBackupDataBad));
    EXPECT_EQ(cab.errors.countOf(app::ErrorBackupDataBad), 1u);
    EXPECT_EQ(cab.backup().settingVersion()->compareVersion(cab.context.getAppInfo()), 0);
    EXPECT_GT(cab.backup().sysMeter()->get64(app::sysmeter_offset::LastInitiate), 0u);
    EXPECT_EQ(cab.backup().sysMeter()->troubleLog(0).row, app::ErrorBackupDataBad);
    EXPECT_FALSE(cab.context.keyFileFound());
    EXPECT_TRUE(cab.context.logStorageMounted()); // the PC's own disk
    EXPECT_TRUE(app::isLogStorageMounted());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "log_meter")); // no probe in PC mode
}

TEST(SystemContextStart, VersionChanges)
{
    ScratchDir dir("ctx-version");
    {
        Cabinet cab(dir);
        cab.backup().common()->setCredits(5);
        cab.backup().settingVersion()->setCalibrationPoint(0, 0, 1234);
        cab.errors.clearAll();
        cab.context.update();
    }
    {
        Cabinet cab(dir, 1); // minor number changed: only the notice
        EXPECT_TRUE(cab.errors.isActive(app::ErrorSoftSubVersionChanged));
        EXPECT_FALSE(cab.errors.isActive(app::ErrorBackupDataBad));
        EXPECT_EQ(cab.backup().common()->getCredits(), 5u);
        cab.errors.clearAll();
        cab.context.update();
    }
    Cabinet cab(dir, 1, "OTHER"); // project changed: everything cleared but the kept bytes
    EXPECT_TRUE(cab.errors.isActive(app::ErrorSoftVersionChanged));
    EXPECT_EQ(cab.backup().common()->getCredits(), 0u);
    EXPECT_EQ(cab.backup().settingVersion()->getCalibrationPoint(0, 0), 1234);
    EXPECT_EQ(cab.backup().settingVersion()->compareVersion(cab.context.getAppInfo()), 0);
}

// A copy damaged on the disk is passed over for the other with no error; with both damaged the
// start finds no good copy: "Backup RAM Data Bad." and the defaults.
TEST(SystemContextStart, ADamagedCopyIsPassedOverAndBothRaiseDataBad)
{
    ScratchDir dir("ctx-damaged");
    {
        Cabinet cab(dir);
        cab.backup().common()->setCredits(5);
        cab.errors.clearAll();
        cab.context.update();
    }
    const auto invertCredit = [&](int copy) {
        const auto path = dir.path() / "save" / (copy == 0 ? "sram_000.bin" : "sram_001.bin");
        auto bytes = cabinet_test::readFile(path);
        for (int i = 21; i < 25; ++i)
            bytes[i] = std::uint8_t(~bytes[i]);
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    invertCredit(1);
    {
        Cabinet cab(dir);
        EXPECT_FALSE(cab.errors.isActive(app::ErrorBackupDataBad));
        EXPECT_EQ(cab.backup().common()->getCredits(), 5u);
    }
    invertCredit(0);
    invertCredit(1);
    Cabinet cab(dir);
    EXPECT_TRUE(cab.errors.isActive(app::ErrorBackupDataBad));
    EXPECT_EQ(cab.backup().common()->getCredits(), 0u);
}

TEST(SystemContextStart, GameSettingChangeResetsThePlayState)
{
    ScratchDir dir("ctx-setting");
    {
        Cabinet cab(dir);
        cab.errors.clearAll();
        cab.backup().common()->setCredits(5);
        cab.backup().common()->data()[app::common_offset::DateChange] = 1;
        cab.errors.raise(app::ErrorGameSettingChanged);
        cab.context.update();
    }
    Cabinet cab(dir);
    EXPECT_FALSE(cab.errors.isActive(app::ErrorGameSettingChanged));
    EXPECT_EQ(cab.backup().common()->getCreditHundredths(), 0u);
    EXPECT_EQ(cab.backup().common()->data()[app::common_offset::DateChange], 1);
}

app::SystemConfig withWriter(app::SystemConfig c, bool writer)
{
    c.writerThread = writer;
    return c;
}

// One frame, and with the writer thread the store of what it handed over.
void frameAndStore(Cabinet& cab)
{
    cab.context.update();
    cab.backup().waitForWriter();
}

// On the frame thread and through the writer thread alike; with the writer a frame learns
// the store it handed over in a later frame, so the test waits for the writer after each.
TEST(SystemContextFrame, WritesOnlyWhileEnabledAndRaisesOnFailure)
{
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "writer thread" : "frame thread");
        ScratchDir dir("ctx-frame");
        FaultIo io;
        Cabinet cab(withWriter(Cabinet::config(dir, 0, "MARLOW", &io), writer));
        auto frame = [&] { frameAndStore(cab); };
        cab.errors.clearAll();
        cab.context.setBackupWriteEnabled(0);
        const auto before = io.writes();
        frame();
        EXPECT_EQ(io.writes(), before);
        cab.context.setBackupWriteEnabled(1);
        frame();
        EXPECT_GT(io.writes(), before);
        EXPECT_EQ(cab.context.writeBackStats().count, 1u);
        // A frame that changed nothing has nothing to write, so it cannot fail.
        const auto quiet = io.writes();
        frame();
        EXPECT_EQ(io.writes(), quiet);
        EXPECT_FALSE(cab.errors.isActive(app::ErrorBackupDataBad));
        cab.backup().common()->setCredits(3);
        io.arm(io.writes(), FaultIo::Fault::Transient);
        frame();
        if (writer)
            frame(); // the frame after the failed store hears of it
        EXPECT_TRUE(cab.errors.isActive(app::ErrorBackupDataBad));
    }
}

// A disk that refuses its syncs: no frame can be made durable, so the error that opens the
// error screen stands (money waits on the gate meanwhile) and goes with the first store
// that succeeds, by itself.
TEST(SystemContextFrame, ASyncTheDiskRefusesRaisesTheWriteErrorUntilAStoreSucceeds)
{
    ASSERT_LT(app::ErrorTable[app::ErrorBackupNotStored].level, 2u); // opens the error screen
    for (const bool writer : {false, true}) {
        SCOPED_TRACE(writer ? "writer thread" : "frame thread");
        ScratchDir dir("ctx-sync");
        SyncFailIo io;
        Cabinet cab(withWriter(Cabinet::config(dir, 0, "MARLOW", &io), writer));
        auto frame = [&] { frameAndStore(cab); };
        frame();
        cab.errors.clearAll();
        EXPECT_TRUE(cab.backup().isDurable());
        io.failing = true;
        cab.backup().common()->setCredits(5);
        const std::uint64_t asked = cab.backup().nextWriteBack();
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_FALSE(cab.backup().isDurable());
        EXPECT_FALSE(cab.backup().isStoredThrough(asked));
        EXPECT_TRUE(cab.errors.isActive(app::ErrorBackupNotStored));
        io.failing = false;
        frame(); // the writer retries the set it could not store
        frame();
        EXPECT_TRUE(cab.backup().isDurable());
        EXPECT_TRUE(cab.backup().isStoredThrough(asked));
        EXPECT_FALSE(cab.errors.isActive(app::ErrorBackupNotStored));
    }
}

TEST(SystemContextAnswers, PcModeValues)
{
    ScratchDir dir("ctx-answers");
    Cabinet cab(dir);
    EXPECT_FALSE(cab.context.usePf());
    EXPECT_EQ(cab.context.getMainId().size(), 16u);
    EXPECT_EQ(cab.context.getMainId()[4], '-');
    std::uint8_t id[8];
    cab.context.getGameId(id);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id), 8), "MSLT0001");
    EXPECT_EQ(cab.context.getMedalBankDnsStatus(), 2);
    EXPECT_FALSE(cab.context.isPlatformSwitchOn(0));
    EXPECT_TRUE(cab.context.setDisplayMode(5));
    EXPECT_EQ(app::SystemContext::instance(), &cab.context);
}

// PC mode has no shop LAN: the medal-bank server is the configured address, resolved from the first
// frame on, so NETWORK TEST's DNS row and the relay both reach it.
TEST(SystemContextAnswers, PcModeResolvesTheConfiguredMedalBankServer)
{
    ScratchDir dir("ctx-mbserver");
    app::SystemConfig c = Cabinet::config(dir, 0, "MARLOW", nullptr);
    c.pcMedalBankServer = "127.0.0.9";
    Cabinet cab(std::move(c));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cab.context.getMedalBankDnsStatus() != 1 && std::chrono::steady_clock::now() < end) {
        cab.context.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(cab.context.getMedalBankDnsStatus(), 1);
    EXPECT_STREQ(cab.context.getMedalBankAddress(), "127.0.0.9");
}

} // namespace
