// The PC-mode commit file: its bytes read independently, one sync per changed frame, and which boot trusts what.
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupJournal_c.h"
#include "cabinet/BackupUserAppli.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

using cabinet_test::ScratchDir;
using cabinet_test::readFile;

constexpr std::size_t kSlot = 28672; // 64 + 25,709 set bytes, rounded up to 4096

std::unique_ptr<app::BackupUserAppli> open(const ScratchDir& dir, app::FileIo* io = nullptr)
{
    app::BackupConfig config;
    config.saveFilePath = dir.savePath();
    config.gameId = "MSLT0001";
    config.io = io;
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

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

// One slot as an outside reader sees it: valid with its sequence, boot and set, or not.
struct Slot {
    bool valid = false;
    std::uint64_t sequence = 0;
    std::string boot;
    std::vector<std::uint8_t> set;
};

Slot readSlot(const std::vector<std::uint8_t>& file, int n)
{
    Slot s;
    const std::size_t at = std::size_t(n) * kSlot;
    if (file.size() < at + 64)
        return s;
    const std::uint8_t* p = file.data() + at;
    const std::uint32_t length = u32(p + 56);
    if (std::memcmp(p, "MSWB", 4) != 0 || u32(p + 4) != 1 || file.size() < at + 64 + length)
        return s;
    uLong crc = crc32(0, p, 60);
    crc = crc32(crc, p + 64, uInt(length));
    if (crc != u32(p + 60))
        return s;
    s.valid = true;
    s.sequence = u32(p + 8) | std::uint64_t(u32(p + 12)) << 32;
    s.boot.assign(reinterpret_cast<const char*>(p + 16), strnlen(reinterpret_cast<const char*>(p + 16), 40));
    s.set.assign(p + 64, p + 64 + length);
    return s;
}

// Copy 1 of every restore-list block from the block files, end to end.
std::vector<std::uint8_t> copyOneFromFiles(const ScratchDir& dir)
{
    std::vector<std::uint8_t> set;
    for (std::uint32_t b : app::BackupUserAppli::kRestoreList) {
        const auto bytes = readFile(region(dir, 2 * b));
        set.insert(set.end(), bytes.begin(), bytes.end());
    }
    return set;
}

std::string realBoot()
{
    std::string id;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), id);
    return id;
}

TEST(BackupJournal, CommitFileReadsBackIndependently)
{
    ScratchDir dir("journal-bytes");
    auto m = open(dir);
    m->common()->addCredits(7);
    ASSERT_TRUE(m->writeBackAllToFiles());
    m->common()->addCredits(1);
    ASSERT_TRUE(m->writeBackAllToFiles());

    const auto file = readFile(dir.path() / "save" / "writeback.jnl");
    ASSERT_EQ(file.size(), 2 * kSlot);
    const Slot first = readSlot(file, 0), second = readSlot(file, 1);
    ASSERT_TRUE(first.valid && second.valid);
    EXPECT_EQ(first.sequence, 1u);
    EXPECT_EQ(second.sequence, 2u);
    EXPECT_EQ(second.boot, realBoot());
    ASSERT_EQ(second.set.size(), 25709u);
    EXPECT_EQ(u32(&second.set[21]), 40u); // credit: 8 credits of 5 hundredths
    // The block files hold the newest commit (the write tag, byte 0, is theirs alone).
    auto files = copyOneFromFiles(dir);
    ASSERT_EQ(files.size(), second.set.size());
    files[0] = second.set[0];
    EXPECT_EQ(files, second.set);
}

// Counts the fdatasync calls that a write-back makes.
class SyncCounter final : public app::FileIo {
public:
    int sync(int fd) override
    {
        ++syncs;
        return FileIo::sync(fd);
    }
    int syncs = 0;
};

TEST(BackupJournal, AChangedFrameCostsOneSync)
{
    ScratchDir dir("journal-syncs");
    SyncCounter io;
    auto m = open(dir, &io);
    ASSERT_TRUE(m->writeBackAllToFiles()); // makes the files
    const struct {
        const char* frame;
        std::vector<std::uint32_t> changed; // blocks changed besides the credit
        bool credit;
        int syncs;
    } cases[] = {
        {"nothing changed", {}, false, 0},
        {"credit", {}, true, 1},
        {"game end", {2, 4, 5, 6}, true, 1},
        {"nothing changed again", {}, false, 0},
    };
    std::uint8_t n = 0;
    for (const auto& c : cases) {
        if (c.credit)
            m->common()->addCreditHundredths(5);
        for (std::uint32_t b : c.changed)
            m->getBlock(b)->data()[10] = ++n;
        io.syncs = 0;
        ASSERT_TRUE(m->writeBackAllToFiles()) << c.frame;
        EXPECT_EQ(io.syncs, c.syncs) << c.frame;
    }
}

// Another boot: what was not synced before it may be lost.
class NextBoot final : public app::FileIo {
public:
    std::string bootId() override { return "the-next-boot"; }
};

// In the boot that wrote them the block files are whole (a killed program leaves them to the
// page cache), so a change made to them while the program was off is what a restart takes.
// After another boot the commit is the stored set, whatever the block files lost.
TEST(BackupJournal, TheBlockFilesCountInTheirBootAndTheCommitAfterIt)
{
    const std::uint32_t setting = 7; // Zephyr's Setting block
    struct Case {
        const char* name;
        bool edit;      // both copies' byte 0 set to 6, as a setting page would store it
        bool lose;      // both copies of the block deleted
        bool nextBoot;
        bool restored;
        std::uint8_t value; // byte 0 of the restored block
    };
    const Case cases[] = {
        {"edited, same boot", true, false, false, true, 6},
        {"lost, same boot", false, true, false, false, 0},
        {"lost, next boot", false, true, true, true, 3},
        {"edited and lost, next boot: the edit's commit", true, true, true, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("journal-boots");
        std::uint8_t stored = 0;
        {
            auto m = open(dir);
            m->setDefaultAll();
            m->getBlock(setting)->data()[0] = 3;
            ASSERT_TRUE(m->writeBackAllToFiles());
        }
        if (c.edit) {
            for (unsigned copy = 0; copy < 2; ++copy)
                std::fstream(region(dir, 2 * setting + copy), std::ios::in | std::ios::out | std::ios::binary).put(6);
            cabinet_test::stampSums(dir.path() / "save");
            // The restart that takes the edit commits it.
            auto m = open(dir);
            ASSERT_TRUE(m->restoreAllFromFiles());
            stored = m->getBlock(setting)->data()[0];
            ASSERT_EQ(stored, 6);
        }
        if (c.lose)
            for (unsigned copy = 0; copy < 2; ++copy)
                std::filesystem::remove(region(dir, 2 * setting + copy));
        NextBoot next;
        auto m = open(dir, c.nextBoot ? &next : nullptr);
        ASSERT_EQ(m->restoreAllFromFiles(), c.restored);
        if (c.restored) {
            EXPECT_EQ(m->getBlock(setting)->data()[0], c.value);
        }
    }
}

// A start that took the commit stores it again in its own boot: from then on the block files
// count, and an edit made to them before the next start is taken.
TEST(BackupJournal, AfterTakingTheCommitTheBlockFilesCountAgain)
{
    const std::uint32_t setting = 7;
    ScratchDir dir("journal-again");
    {
        auto m = open(dir);
        m->setDefaultAll();
        m->getBlock(setting)->data()[0] = 3;
        ASSERT_TRUE(m->writeBackAllToFiles());
    }
    NextBoot next;
    {
        auto m = open(dir, &next);
        ASSERT_TRUE(m->restoreAllFromFiles());
        ASSERT_EQ(m->getBlock(setting)->data()[0], 3);
    }
    for (unsigned copy = 0; copy < 2; ++copy)
        std::fstream(region(dir, 2 * setting + copy), std::ios::in | std::ios::out | std::ios::binary).put(6);
    cabinet_test::stampSums(dir.path() / "save");
    auto m = open(dir, &next);
    ASSERT_TRUE(m->restoreAllFromFiles());
    EXPECT_EQ(m->getBlock(setting)->data()[0], 6);
}

} // namespace

namespace {

// A disk behind a page cache, as Linux runs one: writes reach the disk only with a sync that
// succeeds; a failed sync marks them clean, so they never do, while reads go on showing them.
// The power can go at a sync, with the first half of the newest write on the disk (the kernel
// had written some of its pages back) and nothing else unsynced.
class PageCacheIo : public app::FileIo {
public:
    void failNextSync() { failNext_ = true; }
    void cutAtNextSync() { cutNext_ = true; }
    bool powerOff() const { return off_; }
    std::string bootId() override { return "page-cache-boot"; }

    int open(const char* path, Open mode) override
    {
        if (off_)
            return -1;
        const int fd = app::FileIo::open(path, mode);
        if (fd >= 0) {
            paths_[fd] = path;
            if (files_.find(path) == files_.end())
                files_[path].disk = cabinet_test::readFile(path);
        }
        return fd;
    }
    long pwrite(int fd, const void* data, std::size_t n, std::int64_t offset) override
    {
        if (off_)
            return -1;
        const long r = app::FileIo::pwrite(fd, data, n, offset);
        if (r > 0) {
            const auto* b = static_cast<const std::uint8_t*>(data);
            Write w{paths_[fd], offset, std::vector<std::uint8_t>(b, b + r)};
            files_[w.path].dirty.push_back(w);
            last_ = w;
        }
        return r;
    }
    int sync(int fd) override
    {
        File& f = files_[paths_[fd]];
        if (off_ || cutNext_) {
            if (!off_)
                cut();
            errno = EIO;
            return -1;
        }
        if (failNext_) {
            failNext_ = false;
            f.dirty.clear();
            errno = EIO;
            return -1;
        }
        for (const Write& w : f.dirty)
            land(f.disk, w, w.bytes.size());
        f.dirty.clear();
        return app::FileIo::sync(fd);
    }

private:
    struct Write {
        std::string path;
        std::int64_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct File {
        std::vector<std::uint8_t> disk;
        std::vector<Write> dirty;
    };
    static void land(std::vector<std::uint8_t>& disk, const Write& w, std::size_t n)
    {
        if (disk.size() < std::size_t(w.offset) + n)
            disk.resize(std::size_t(w.offset) + n);
        std::copy(w.bytes.begin(), w.bytes.begin() + std::ptrdiff_t(n), disk.begin() + w.offset);
    }
    void cut()
    {
        off_ = true;
        for (auto& [path, f] : files_) {
            std::vector<std::uint8_t> bytes = f.disk;
            if (last_.path == path)
                land(bytes, last_, last_.bytes.size() / 2);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    std::map<int, std::string> paths_;
    std::map<std::string, File> files_;
    Write last_;
    bool failNext_ = false, cutNext_ = false, off_ = false;
};

} // namespace

// A commit whose sync failed still reads back whole in the same boot; the restarted program's
// first commit must not spend the slot that really is on the disk, or a power cut in that
// commit leaves no valid slot at all.
TEST(BackupJournal, ARestartRewritesTheNewestSlotAndKeepsTheOneKnownStored)
{
    ScratchDir dir("journal-failed-sync");
    const std::string folder = dir.savePath();
    constexpr std::uint32_t kSet = 1000;
    const std::vector<std::uint8_t> a(kSet, 0xA1), b(kSet, 0xB2), c(kSet, 0xC3);
    PageCacheIo io;
    {
        app::BackupJournal journal(io, folder, kSet, "boot-1");
        journal.load();
        ASSERT_TRUE(journal.commit(a.data()));
        io.failNextSync();
        EXPECT_FALSE(journal.commit(b.data()));
    }
    {
        // Killed and started again in the same boot: the page cache still shows b, newest.
        app::BackupJournal journal(io, folder, kSet, "boot-1");
        const auto found = journal.load();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].set, b);
        journal.rewriteNewest(); // the block files never reached b
        io.cutAtNextSync();      // the power goes in the restart's first commit
        EXPECT_FALSE(journal.commit(c.data()));
    }
    ASSERT_TRUE(io.powerOff());
    app::FileIo disk;
    app::BackupJournal after(disk, folder, kSet, "boot-2");
    const auto found = after.load();
    ASSERT_FALSE(found.empty()) << "no valid slot left after the cut";
    EXPECT_EQ(found[0].set, a);
}

// The same through the manager: a frame whose commit failed its sync, the program killed and
// started again in that boot, the power cut in the restart's commit. The block files never
// reached the failed frame, so its slot is the one rewritten; the next boot restores the
// frame before it from the other.
TEST(BackupJournal, AKilledProgramAfterAFailedSyncKeepsTheStoredFrameThroughACut)
{
    ScratchDir dir("journal-failed-sync-manager");
    PageCacheIo io;
    {
        auto m = open(dir, &io);
        ASSERT_FALSE(m->restoreAllFromFiles());
        m->setDefaultAll();
        m->common()->setCredits(500);
        ASSERT_TRUE(m->writeBackAllToFiles());
        m->common()->setCredits(700);
        io.failNextSync();
        EXPECT_FALSE(m->writeBackAllToFiles());
    }
    {
        auto m = open(dir, &io);
        io.cutAtNextSync();
        m->restoreAllFromFiles();
    }
    ASSERT_TRUE(io.powerOff());
    struct NextBoot : app::FileIo {
        std::string bootId() override { return "the boot after"; }
    } disk;
    auto m = open(dir, &disk);
    ASSERT_TRUE(m->restoreAllFromFiles());
    EXPECT_EQ(m->common()->getCredits(), 500u);
}
