// Layout, file form, copy choice and write-back rules of the backup manager.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/TitleBackupBlocks.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>

namespace {

using cabinet_test::FaultIo;
using cabinet_test::ScratchDir;
using cabinet_test::readFile;

std::unique_ptr<app::BackupUserAppli> open(const ScratchDir& dir, app::FileIo* io = nullptr,
                                           std::vector<std::string>* log = nullptr)
{
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    config.gameId = "MSLT0001";
    config.io = io;
    if (log)
        config.log = [log](int, const char* text) { log->push_back(text); };
    auto m = std::make_unique<app::BackupUserAppli>(std::move(config));
    m->initialize();
    return m;
}

std::filesystem::path region(const ScratchDir& dir, unsigned n)
{
    char name[32];
    std::snprintf(name, sizeof name, "sram_%03u.bin", n);
    return dir.path() / "save" / name;
}

void writeRaw(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A block file written by hand as a state the program could have stored: the sums follow it.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    writeRaw(path, bytes);
    cabinet_test::stampSums(path.parent_path());
}

TEST(BackupLayout, BlockSizesRegionsAndOffsetsMatchTheTable)
{
    ScratchDir dir("layout");
    std::vector<std::string> log;
    auto m = open(dir, nullptr, &log);
    // data bytes and copy-1 offsets, block by block
    const std::uint32_t sizes[29] = {167,  141,  1548, 21496, 226, 1060, 3188, 6,    6136, 78,
                                     1012, 2935, 6,    7160,  103, 1140, 3540, 6,    6136, 187,
                                     1444, 3518, 6,    6136,  1130, 964, 3298, 6,    5624};
    const std::uint32_t offsets[29] = {0x04000, 0x04400, 0x04800, 0x05800, 0x10000, 0x10400, 0x11000, 0x12C00,
                                       0x13000, 0x16000, 0x16400, 0x16C00, 0x18400, 0x18800, 0x1C000, 0x1C400,
                                       0x1D000, 0x1EC00, 0x1F000, 0x22000, 0x22400, 0x23000, 0x24C00, 0x25000,
                                       0x28000, 0x28C00, 0x29400, 0x2B000, 0x2B400};
    const std::uint32_t copy2[29] = {0x04200, 0x04600, 0x05000, 0x0AC00, 0x10200, 0x10A00, 0x11E00, 0x12E00,
                                     0x14800, 0x16200, 0x16800, 0x17800, 0x18600, 0x1A400, 0x1C200, 0x1CA00,
                                     0x1DE00, 0x1EE00, 0x20800, 0x22200, 0x22A00, 0x23E00, 0x24E00, 0x26800,
                                     0x28600, 0x29000, 0x2A200, 0x2B200, 0x2CA00};
    for (std::uint32_t i = 0; i < 29; ++i) {
        EXPECT_EQ(m->getBlock(i)->getSize(), sizes[i]) << "block " << i;
        EXPECT_EQ(m->getBlock(i)->regionId, 2 * i);
        EXPECT_EQ(m->regionOffset(2 * i), offsets[i]) << "block " << i;
        EXPECT_EQ(m->regionOffset(2 * i + 1), copy2[i]) << "block " << i;
    }
    EXPECT_EQ(m->sramRegionCount(), 58u);
    EXPECT_NE(dynamic_cast<app::BackupZPR_Reserved*>(m->getBlock(8)), nullptr);
    EXPECT_NE(dynamic_cast<app::BackupDCP_Reserved*>(m->getBlock(28)), nullptr);
    EXPECT_NE(dynamic_cast<app::BackupRGN_Common*>(m->getBlock(19)), nullptr);
    EXPECT_EQ(m->recordId(), 0x4D534C54u); // "MSLT" big-endian
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "[BackupUserAppli] Type: 0 ID: 0 04000:000af(00400)");
    EXPECT_EQ(log[4], "[BackupUserAppli] This game block use  12.50%");
    EXPECT_EQ(log[log.size() - 2], "[BackupUserAppli] Type: 0 Total Size:02e000");
}

TEST(BackupLayout, ActiveListFollowsTheSelectedTitle)
{
    for (std::uint32_t title = 0; title < 5; ++title) {
        ScratchDir dir("active");
        {
            auto m = open(dir);
            m->settingVersion()->setSelectedGame(title);
            ASSERT_TRUE(m->writeBackAllToFiles());
        }
        auto m = open(dir);
        const std::vector<std::uint32_t> want = {0, 1, 2, 4 + 5 * title, 5 + 5 * title, 6 + 5 * title, 7 + 5 * title};
        EXPECT_EQ(m->activeList(), want);
        EXPECT_TRUE(m->firstReadOk());
    }
}

TEST(BackupLayout, TitleBlockDefaults)
{
    ScratchDir dir("defaults");
    auto m = open(dir);
    const std::uint8_t setting[5][6] = {{3, 0, 0, 1, 3, 0}, {3, 0, 0, 1, 3, 0}, {3, 0, 0, 1, 3, 0},
                                        {3, 0, 0, 0, 0, 0}, {5, 0, 0, 1, 3, 0}};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(0, std::memcmp(m->getBlock(7 + 5 * t)->data(), setting[t], 6)) << "title " << t;
    const auto* dcp = static_cast<const app::BackupTitleSetting*>(m->getBlock(27));
    EXPECT_FLOAT_EQ(dcp->getPayoutRatioPercent(), 98.0f);
    const std::uint8_t* zpr = m->getBlock(4)->data();
    EXPECT_EQ(zpr[0] | zpr[1] << 8 | zpr[2] << 16, 1000000);          // pool 0 seed, row 0
    EXPECT_EQ(zpr[156] | zpr[157] << 8 | zpr[158] << 16 | zpr[159] << 24, 100000000); // pool 4, row 7
    const std::uint8_t* rgn = m->getBlock(19)->data();
    EXPECT_EQ(rgn[0], 1);
    EXPECT_EQ(rgn[21], 15);
    EXPECT_EQ(rgn[30], 6);
}

TEST(BackupFiles, FirstStartOnAnEmptyFolderWritesAllFortySixFilesOfExactSize)
{
    ScratchDir dir("fresh");
    auto m = open(dir);
    EXPECT_FALSE(m->firstReadOk());
    EXPECT_FALSE(m->restoreAllFromFiles());
    m->common()->addCredits(7); // 35 hundredths at rate index 2
    ASSERT_TRUE(m->writeBackAllToFiles());
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "save"))
        files += entry.path().extension() == ".bin" ? 1 : 0;
    EXPECT_EQ(files, 46u);
    for (std::uint32_t b : app::BackupUserAppli::kRestoreList)
        for (unsigned c = 0; c < 2; ++c)
            EXPECT_EQ(std::filesystem::file_size(region(dir, 2 * b + c)), m->getBlock(b)->getSize());
    EXPECT_FALSE(std::filesystem::exists(region(dir, 6))); // reserved blocks have no files
    // Block 0 as stored: tag, then lines 20, bet 1, credit 35 and rate index 2, little-endian.
    const auto bytes = readFile(region(dir, 0));
    EXPECT_EQ(bytes[5], 20);
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes[21], 35);
    EXPECT_EQ(bytes[25], 2);
    EXPECT_EQ(readFile(region(dir, 1)), bytes); // both copies equal, tags equal
}

TEST(BackupFiles, CopyChoiceByWriteTag)
{
    ScratchDir dir("choice");
    {
        auto m = open(dir);
        m->setDefaultAll();
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    // Make copy 1 hold credit 1 and copy 2 credit 2; the tags decide which is taken.
    auto copy1 = readFile(region(dir, 0)), copy2 = readFile(region(dir, 1));
    copy1[21] = 1;
    copy2[21] = 2;
    struct Case {
        std::uint8_t tag1, tag2, wantCredit;
    } cases[] = {{5, 5, 2}, {6, 5, 1}, {0, 255, 1}, {255, 255, 2}};
    for (const Case& c : cases) {
        copy1[0] = c.tag1;
        copy2[0] = c.tag2;
        writeBytes(region(dir, 0), copy1);
        writeBytes(region(dir, 1), copy2);
        auto m = open(dir);
        ASSERT_TRUE(m->restoreAllFromFiles());
        EXPECT_EQ(m->common()->getCreditHundredths(), c.wantCredit) << int(c.tag1) << "/" << int(c.tag2);
    }
}

TEST(BackupFiles, OneBadFileMakesTheWholeSetTakeTheOtherCopy)
{
    ScratchDir dir("badcopy");
    {
        auto m = open(dir);
        m->common()->setCredits(3);
        m->getBlock(5)->data()[0] = 0x11;
        ASSERT_TRUE(m->writeBackAllToFiles());
        m->common()->setCredits(4);
        m->getBlock(5)->data()[0] = 0x22;
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    // Copy 1 of block 5 is one byte long; copy 2 of block 0 with another credit; tags differ.
    auto b0 = readFile(region(dir, 1));
    b0[0] ^= 1;
    b0[21] = 99;
    writeBytes(region(dir, 1), b0);
    writeBytes(region(dir, 10), {0x33});
    auto m = open(dir);
    ASSERT_TRUE(m->restoreAllFromFiles());
    EXPECT_EQ(m->common()->getCreditHundredths(), 99u); // from copy 2, although its tag differs
    EXPECT_EQ(m->getBlock(5)->data()[0], 0x22);
}

// Damage the program did not write: the copy whose sums fail is passed over (the write tags
// alone would take copy 2), both failing is no restore at all, and a folder without sums files
// is read as before.
TEST(BackupFiles, ACopyFailingItsCrcIsPassedOver)
{
    enum Damage { None, InvertCredit, RandomFiles, SumsFile };
    struct Case {
        const char* name;
        Damage copy1, copy2;
        bool keepSums; // false: the sums files removed, as in a folder written before them
        bool restored;
        std::uint32_t credit; // hundredths after the restore
    };
    const Case cases[] = {
        {"copy 2's credit inverted", None, InvertCredit, true, true, 500},
        {"copy 1's credit inverted", InvertCredit, None, true, true, 500},
        {"copy 2 all random bytes", None, RandomFiles, true, true, 500},
        {"copy 2's sums file damaged", None, SumsFile, true, true, 500},
        {"both copies' credit inverted", InvertCredit, InvertCredit, true, false, 0},
        {"copy 1 random, copy 2 inverted", RandomFiles, InvertCredit, true, false, 0},
        {"no sums files: copy 2 read as before", None, InvertCredit, false, true, ~500u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("crc");
        const auto save = dir.path() / "save";
        {
            auto m = open(dir);
            m->setDefaultAll();
            m->common()->setCredits(100); // 500 hundredths at rate index 2
            ASSERT_TRUE(m->writeBackAllToFiles());
        }
        ASSERT_EQ(readFile(save / "sram_copy0.crc"), cabinet_test::sumsFileFor(save, 0));
        ASSERT_EQ(readFile(save / "sram_copy1.crc"), cabinet_test::sumsFileFor(save, 1));
        std::mt19937 random(7);
        for (unsigned copy = 0; copy < 2; ++copy) {
            const Damage damage = copy == 0 ? c.copy1 : c.copy2;
            const auto sumsPath = save / ("sram_copy" + std::to_string(copy) + ".crc");
            auto b0 = readFile(region(dir, copy));
            if (damage == InvertCredit) {
                for (int i = 21; i < 25; ++i)
                    b0[i] = std::uint8_t(~b0[i]);
                writeRaw(region(dir, copy), b0);
            } else if (damage == RandomFiles) {
                for (const std::uint32_t b : app::BackupUserAppli::kRestoreList) {
                    std::vector<std::uint8_t> bytes(readFile(region(dir, 2 * b + copy)).size());
                    for (auto& x : bytes)
                        x = std::uint8_t(random());
                    writeRaw(region(dir, 2 * b + copy), bytes);
                }
            } else if (damage == SumsFile) {
                auto sums = readFile(sumsPath);
                sums[20] ^= 0x40;
                writeRaw(sumsPath, sums);
            }
            if (!c.keepSums)
                std::filesystem::remove(sumsPath);
        }
        {
            auto m = open(dir);
            ASSERT_EQ(m->restoreAllFromFiles(), c.restored);
            if (!c.restored)
                continue;
            EXPECT_EQ(m->common()->getCreditHundredths(), c.credit);
        }
        // The damaged copy was written again from the good one, its sums with it.
        for (const std::uint32_t b : app::BackupUserAppli::kRestoreList)
            EXPECT_EQ(readFile(region(dir, 2 * b)), readFile(region(dir, 2 * b + 1))) << "block " << b;
        EXPECT_EQ(readFile(save / "sram_copy0.crc"), cabinet_test::sumsFileFor(save, 0));
        EXPECT_EQ(readFile(save / "sram_copy1.crc"), cabinet_test::sumsFileFor(save, 1));
    }
}

TEST(BackupFiles, RestoreStoresTheChosenSetInBothCopiesAtOnce)
{
    ScratchDir dir("heal");
    {
        auto m = open(dir);
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    // As after a power failure during copy 2: copy 1 newer (different tag) in two blocks.
    auto b0 = readFile(region(dir, 0));
    b0[0] = std::uint8_t(b0[0] + 1);
    b0[21] = 50;
    writeBytes(region(dir, 0), b0);
    auto meter = readFile(region(dir, 10));
    meter[16] = 7;
    writeBytes(region(dir, 10), meter);
    {
        auto m = open(dir);
        ASSERT_TRUE(m->restoreAllFromFiles());
        EXPECT_EQ(m->common()->getCreditHundredths(), 50u);
    }
    // Without any write-back the second copy already holds the chosen set.
    EXPECT_EQ(readFile(region(dir, 11)), meter);
    const auto c1 = readFile(region(dir, 0)), c2 = readFile(region(dir, 1));
    EXPECT_EQ(c1, c2);
    EXPECT_EQ(c2[21], 50);
}

TEST(BackupFiles, FailedCopyOneWriteStopsThePassAndStampsNothing)
{
    ScratchDir dir("stop");
    FaultIo io;
    {
        auto m = open(dir, &io);
        ASSERT_TRUE(m->writeBackAllToFiles());
        const auto tag1 = readFile(region(dir, 0))[0], tag2 = readFile(region(dir, 1))[0];
        m->common()->setCredits(9);
        m->getBlock(5)->data()[3] = 1;
        m->getBlock(25)->data()[3] = 1;
        io.arm(io.writes(), FaultIo::Fault::Transient); // copy 1 of block 5 fails
        EXPECT_FALSE(m->writeBackAllToFiles());
        // Block 25 was not written, neither copy of block 0 changed.
        EXPECT_EQ(readFile(region(dir, 50))[3], 0);
        EXPECT_EQ(readFile(region(dir, 0))[0], tag1);
        EXPECT_EQ(readFile(region(dir, 1))[0], tag2);
        EXPECT_NE(readFile(region(dir, 0))[21], 45);
        // The next frame stores everything.
        EXPECT_TRUE(m->writeBackAllToFiles());
    }
    auto m = open(dir);
    ASSERT_TRUE(m->restoreAllFromFiles());
    EXPECT_EQ(m->common()->getCredits(), 9u);
    EXPECT_EQ(m->getBlock(25)->data()[3], 1);
}

TEST(BackupFiles, UnchangedBlocksAreNotRewritten)
{
    ScratchDir dir("unchanged");
    FaultIo io;
    auto m = open(dir, &io);
    ASSERT_TRUE(m->writeBackAllToFiles());
    const auto before = io.writes();
    ASSERT_TRUE(m->writeBackAllToFiles());
    // Only block 0 changes (its tag, which no sum covers): its other bytes and tag, in both copies.
    EXPECT_LE(io.writes() - before, 4u);
    m->getBlock(16)->data()[0] = 1;
    const auto mid = io.writes();
    ASSERT_TRUE(m->writeBackAllToFiles());
    EXPECT_LE(io.writes() - mid, 8u); // and each copy's sums file

}

// The real file system, counting the calls that change a file or make it durable.
class CountingIo : public app::FileIo {
public:
    long pwrite(int fd, const void* data, std::size_t n, std::int64_t offset) override
    {
        ++changes;
        return FileIo::pwrite(fd, data, n, offset);
    }
    int truncate(int fd, std::int64_t size) override
    {
        ++changes;
        return FileIo::truncate(fd, size);
    }
    int sync(int fd) override
    {
        ++syncs;
        return FileIo::sync(fd);
    }
    unsigned changes = 0, syncs = 0;
};

TEST(BackupFiles, AFrameThatChangedNothingWritesAndSyncsNothing)
{
    struct Case {
        const char* name;
        void (*change)(app::BackupUserAppli&);
        bool writes;
        std::uint32_t credits; // after a restart
    };
    const Case cases[] = {
        {"nothing", [](app::BackupUserAppli&) {}, false, 4},
        {"credit", [](app::BackupUserAppli& m) { m.common()->setCredits(11); }, true, 11},
        {"title meter", [](app::BackupUserAppli& m) { m.getBlock(5)->data()[3] ^= 1; }, true, 4},
        {"same value again", [](app::BackupUserAppli& m) { m.common()->setCredits(4); }, false, 4},
    };
    for (const Case& c : cases) {
        ScratchDir dir("quiet");
        CountingIo io;
        std::vector<std::uint8_t> meter;
        {
            auto m = open(dir, &io);
            m->common()->setCredits(4);
            ASSERT_TRUE(m->writeBackAllToFiles());
            ASSERT_TRUE(m->writeBackAllToFiles());
            const unsigned changes = io.changes, syncs = io.syncs;
            c.change(*m);
            ASSERT_TRUE(m->writeBackAllToFiles());
            if (c.writes) {
                EXPECT_GT(io.changes, changes) << c.name;
                EXPECT_GT(io.syncs, syncs) << c.name; // durable before the call returns
            } else {
                EXPECT_EQ(io.changes, changes) << c.name;
                EXPECT_EQ(io.syncs, syncs) << c.name;
            }
            meter.assign(m->getBlock(5)->data(), m->getBlock(5)->data() + m->getBlock(5)->getSize());
            // The frame after a change is quiet again.
            const unsigned after = io.changes, afterSyncs = io.syncs;
            ASSERT_TRUE(m->writeBackAllToFiles());
            EXPECT_EQ(io.changes, after) << c.name;
            EXPECT_EQ(io.syncs, afterSyncs) << c.name;
        }
        EXPECT_EQ(readFile(region(dir, 0)), readFile(region(dir, 1))) << c.name;
        EXPECT_EQ(readFile(region(dir, 10)), meter) << c.name;
        EXPECT_EQ(readFile(region(dir, 11)), meter) << c.name;
        auto m = open(dir);
        ASSERT_TRUE(m->restoreAllFromFiles()) << c.name;
        EXPECT_EQ(m->common()->getCredits(), c.credits) << c.name;
    }
}

TEST(BackupFiles, FirstReadWithAnUnknownTitleRefusesTheRestore)
{
    ScratchDir dir("badtitle");
    {
        auto m = open(dir);
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    for (unsigned n : {2u, 3u}) {
        auto bytes = readFile(region(dir, n));
        bytes[98] = 7;
        writeBytes(region(dir, n), bytes);
    }
    std::vector<std::string> log;
    auto m = open(dir, nullptr, &log);
    EXPECT_FALSE(m->firstReadOk());
    EXPECT_EQ(m->settingVersion()->getSelectedGame(), 0u);
    EXPECT_FALSE(m->restoreAllFromFiles());
    EXPECT_NE(std::find(log.begin(), log.end(), "[BackupUserAppli] selectGame first read warning!"), log.end());
}

// Copy 1 of block 1 names title 7: the first read takes copy 2, but the write tags
// choose copy 1's set for the restore, which must then fail as the data is bad.
TEST(BackupFiles, RestoredSetNamingNoTitleIsRefused)
{
    ScratchDir dir("restoretitle");
    {
        auto m = open(dir);
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    auto block1 = readFile(region(dir, 2));
    block1[98] = 7;
    writeBytes(region(dir, 2), block1);
    auto common2 = readFile(region(dir, 1));
    common2[0] ^= 1; // the tags differ: copy 1 is taken
    writeBytes(region(dir, 1), common2);
    std::vector<std::string> log;
    auto m = open(dir, nullptr, &log);
    EXPECT_TRUE(m->firstReadOk()); // from copy 2
    EXPECT_LT(m->settingVersion()->getSelectedGame(), 5u);
    EXPECT_FALSE(m->restoreAllFromFiles());
    EXPECT_LT(m->settingVersion()->getSelectedGame(), 5u);

    // With copy 2 chosen instead, the restore goes through.
    common2[0] ^= 1;
    writeBytes(region(dir, 1), common2);
    auto again = open(dir);
    EXPECT_TRUE(again->restoreAllFromFiles());
    EXPECT_LT(again->settingVersion()->getSelectedGame(), 5u);
}

TEST(BackupFiles, DumpWritesBothCopiesOfEveryBlockIntoTheFolder)
{
    ScratchDir dir("dump");
    auto m = open(dir);
    m->common()->setCredits(2);
    ASSERT_TRUE(m->dumpToFolder("log_sram\\20240102030405\\"));
    const auto folder = dir.path() / "log_sram" / "20240102030405";
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().extension() == ".bin" ? 1 : 0;
    EXPECT_EQ(files, 46u);
    EXPECT_EQ(readFile(folder / "sram_001.bin")[21], 10);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save" / "sram_000.bin"));
}

} // namespace

namespace {

// A disk whose fdatasync, once held, does not return until the test lets it (bounded, so a
// fault in the code under test fails the test instead of hanging it).
class HeldSyncIo : public app::FileIo {
public:
    int sync(int fd) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (held_) {
            ++waiting_;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::seconds(60), [this] { return !held_; });
            --waiting_;
        }
        return app::FileIo::sync(fd);
    }
    void hold(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = on;
        changed_.notify_all();
    }
    // True once a sync is held (within a generous real-time bound).
    bool syncHeld()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [this] { return waiting_ > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool held_ = false;
};

} // namespace

// With the writer thread a frame hands its set over and goes on while the disk syncs:
// frames after it hand newer sets (the newest replacing one not yet stored), and the gate
// calls none of them durable until the sync that stores them has returned.
TEST(BackupWriter, FramesGoOnWhileTheSyncIsHeldAndBecomeDurableAfterIt)
{
    ScratchDir dir("writer-held");
    HeldSyncIo io;
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    config.gameId = "MSLT0001";
    config.io = &io;
    config.writerThread = true;
    app::BackupUserAppli m(std::move(config));
    m.initialize();
    ASSERT_FALSE(m.restoreAllFromFiles()); // an empty folder
    m.setDefaultAll();
    m.writeBackAllToFiles();
    m.waitForWriter();
    ASSERT_TRUE(m.isDurable());
    ASSERT_TRUE(m.isStoredThrough(1));

    io.hold(true);
    m.common()->setCredits(11);
    const std::uint64_t asked = m.nextWriteBack();
    m.writeBackAllToFiles(); // returns with its sync still held on the writer thread
    ASSERT_TRUE(io.syncHeld());
    EXPECT_FALSE(m.isStoredThrough(asked));
    for (std::uint32_t credits : {12u, 13u}) {
        m.common()->setCredits(credits);
        m.writeBackAllToFiles();
        EXPECT_FALSE(m.isStoredThrough(asked));
        EXPECT_TRUE(m.isDurable()); // slow, not failing
    }
    const std::uint64_t last = m.nextWriteBack() - 1;
    io.hold(false);
    m.waitForWriter();
    EXPECT_TRUE(m.isStoredThrough(last));
    m.finalize();

    auto restarted = open(dir);
    ASSERT_TRUE(restarted->restoreAllFromFiles());
    EXPECT_EQ(restarted->common()->getCredits(), 13u);
}

// A sync that does not return is no working disk: once a store has not finished for 2 s the
// gate calls nothing durable (money stops), and after 10 s the error row says so; a store
// that then finishes brings both back.
TEST(BackupWriter, AStoreThatHangsCountsAsNotDurable)
{
    ScratchDir dir("writer-hung");
    HeldSyncIo io;
    std::uint64_t now = 1000;
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    config.gameId = "MSLT0001";
    config.io = &io;
    config.writerThread = true;
    config.clockMs = [&now] { return now; };
    app::BackupUserAppli m(std::move(config));
    m.initialize();
    ASSERT_FALSE(m.restoreAllFromFiles());
    m.setDefaultAll();
    m.writeBackAllToFiles();
    m.waitForWriter();
    ASSERT_TRUE(m.isDurable());

    io.hold(true);
    m.common()->setCredits(21);
    m.writeBackAllToFiles();
    ASSERT_TRUE(io.syncHeld());
    const struct {
        std::uint64_t after; // ms since the set was handed
        bool durable, stores;
    } steps[] = {{1000, true, true}, {2000, true, true}, {2001, false, true}, {10000, false, true},
                 {10001, false, false}};
    const std::uint64_t handedAt = now;
    for (const auto& step : steps) {
        now = handedAt + step.after;
        m.writeBackAllToFiles(); // the same set: nothing new is handed
        EXPECT_EQ(m.isDurable(), step.durable) << step.after;
        EXPECT_EQ(m.storesFrames(), step.stores) << step.after;
    }
    io.hold(false);
    m.waitForWriter();
    m.writeBackAllToFiles();
    EXPECT_TRUE(m.isDurable());
    EXPECT_TRUE(m.storesFrames());
    // A slow writer that goes on finishing stores is behind, not hung.
    io.hold(true);
    for (std::uint32_t credits = 30; credits < 36; ++credits) {
        m.common()->setCredits(credits);
        m.writeBackAllToFiles();
        if (credits == 30) {
            ASSERT_TRUE(io.syncHeld());
        }
        now += 1500;
        io.hold(false);
        m.waitForWriter();
        io.hold(true);
        m.common()->setCredits(credits + 100);
        m.writeBackAllToFiles();
        ASSERT_TRUE(io.syncHeld());
        now += 1500;
        m.writeBackAllToFiles();
        EXPECT_TRUE(m.isDurable()) << credits;
    }
    io.hold(false);
    m.waitForWriter();
}
