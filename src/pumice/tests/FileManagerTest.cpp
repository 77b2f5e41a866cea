// Tests of the file manager and requests: devices, paths, priorities, failures and LZW decoding.
#include "Fixture_c.h"

#include "basalt/Platform.h"
#include "basalt/LoggerList.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pumicetest;
using pumice::File;
using pumice::FileManager;

namespace {

// Collects what the engine log receives.
class CaptureLogger final : public oreUtil::ILogger {
public:
    // The mutex guards the collected lines because a message may be logged from a worker or reader
    // thread while the test thread searches them in saw(). Both sides take the lock, so a search
    // never walks the vector while it grows.
    CaptureLogger() : ILogger(0) {}
    bool output(int, const char* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(message);
        return true;
    }
    // Wide messages are not collected, so saw() can find only text that was logged through
    // output().
    bool outputWide(int, const char16_t*) override { return false; }
    bool saw(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// What record() gathers during one test. The order vector shows the sequence across requests,
// calls shows repeated or missing callbacks, and data keeps a copy of the bytes each callback was
// given. Looking up a name that never called back yields a count of 0, which the tests for failed
// requests rely on.
struct CallbackLog {
    std::vector<std::string> order;
    std::map<std::string, int> calls;
    std::map<std::string, Bytes> data;
};

// The callback argument of one load. The request holds only its address, so a tag has to stay at
// the same place until its callback has run or the request is gone.
struct Tag {
    CallbackLog* log;
    std::string name;
};

// The load callback of these tests. It copies the bytes out at once, so they can still be compared
// after the request is deleted, and it checks that the delivered buffer is aligned to 16 bytes.
void record(void* data, std::uint32_t size, void* argument)
{
    auto* tag = static_cast<Tag*>(argument);
    tag->log->order.push_back(tag->name);
    tag->log->calls[tag->name] += 1;
    auto* p = static_cast<std::uint8_t*>(data);
    tag->log->data[tag->name] = Bytes(p, p + size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u);
}

class FileManagerTest : public ::testing::Test {
protected:
    // The reader is started before the manager, which issues its reads through it. Every test
    // begins with a fresh manager that has three workers and a scratch directory named after the
    // test, so files of one test cannot satisfy another.
    void SetUp() override
    {
        dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        zdxInit(16);
        ASSERT_NE(FileManager::create(nullptr, 3), nullptr);
        logger = new CaptureLogger;
        oreUtil::LoggerList::add(oreUtil::getLoggerList(), logger, nullptr);
    }
    // Reverse order of SetUp: the manager goes first because it may still have reads pending in
    // the reader. The logger stays registered until both are down, so messages from the shutdown
    // are still captured. Files are removed last, once nothing reads them.
    void TearDown() override
    {
        FileManager::destroy();
        zdxExit();
        oreUtil::LoggerList::remove(oreUtil::getLoggerList(), logger);
        std::filesystem::remove_all(dir);
    }
    std::string path(const std::string& name) { return (dir / name).string(); }

    std::filesystem::path dir;
    CaptureLogger* logger = nullptr;
};

// Failure and cancellation count as an end too. Without them, runFrames would step through its
// whole frame limit whenever a request fails, instead of returning at once so that the status
// check can show the reason.
bool finished(const File& f) { return f.isFinished() || f.getStatus() == File::kSTATUS_FAILED || f.getStatus() == File::kSTATUS_STOP; }

} // namespace

TEST_F(FileManagerTest, CreationAndMounts)
{
    FileManager* manager = FileManager::getInstance();
    EXPECT_EQ(FileManager::create(nullptr, 3), manager); // one instance
    EXPECT_EQ(manager->getDeviceCount(), 1u);
    ASSERT_NE(manager->findDevice("ISO"), nullptr);
    EXPECT_EQ(manager->findDevice("iso"), nullptr);

    PackVolume volumes[16];
    // ISO is already taken by the default device, so this checks that a duplicate name is refused.
    // The same volume object can be offered again below because a refused mount leaves nothing
    // behind.
    EXPECT_FALSE(manager->mount(&volumes[0], "ISO"));
    EXPECT_FALSE(manager->mount(&volumes[0], "ABCDEFGHIJKLMNOP")); // 16 characters
    EXPECT_FALSE(manager->mount(&volumes[0], ""));
    // Fifteen characters and the terminator exactly fill a 16-byte name, the size splitPath is
    // given for its device part, so this is the longest name that can be addressed.
    EXPECT_TRUE(manager->mount(&volumes[0], "ABCDEFGHIJKLMNO"));   // 15 characters
    // Fills the table exactly: the default device, the long name above and D1 to D14 make 1 + 1 +
    // 14 = 16.
    for (int i = 1; i < 15; ++i)
        EXPECT_TRUE(manager->mount(&volumes[i], ("D" + std::to_string(i)).c_str()));
    EXPECT_EQ(manager->getDeviceCount(), 16u);
    EXPECT_FALSE(manager->mount(&volumes[15], "LAST")); // a seventeenth
    // Destroyed here rather than left to TearDown, because the volumes are locals of this test and
    // the manager must not outlive them while they are mounted.
    FileManager::destroy();
    EXPECT_EQ(FileManager::getInstance(), nullptr);
    EXPECT_EQ(FileManager::create(nullptr, 0), nullptr); // no pool and no workers
}

TEST(FileManagerPaths, Split)
{
    struct Case {
        const char* full;
        bool named;
        const char* device;
        const char* path;
    };
    // A prefix counts as a device only in some cases: one letter is taken for a host drive, and
    // MFS is left in the path as it is. When no device is named, the device comes back empty and
    // the path keeps the full text, colon included. Fourteen letters put the colon at the
    // fifteenth character, the last place where it is found; sixteen letters put it out of reach.
    const Case cases[] = {
        {"ISO:./Data/a.bin", true, "ISO", "./Data/a.bin"},
        {"./Data/a.bin", false, "", "./Data/a.bin"},
        {"C:\\Data\\a.bin", false, "", "C:\\Data\\a.bin"},
        {"d:x", false, "", "d:x"},
        {"MFS:abc", false, "", "MFS:abc"},
        {"XY:abc", true, "XY", "abc"},
        {"ABCDEFGHIJKLMNOP:x", false, "", "ABCDEFGHIJKLMNOP:x"}, // no colon among the first 15
        {"ABCDEFGHIJKLMN:x", true, "ABCDEFGHIJKLMN", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        char device[16], path[256];
        EXPECT_EQ(FileManager::splitPath(c.full, device, path), c.named);
        EXPECT_STREQ(device, c.device);
        EXPECT_STREQ(path, c.path);
    }
    // An overlong path is cut to its buffer instead of overrunning it: 400 characters become 255
    // plus the terminator.
    std::string longPath(400, 'a');
    char device[16], path[256];
    FileManager::splitPath(longPath.c_str(), device, path);
    EXPECT_EQ(std::strlen(path), 255u);
}

TEST_F(FileManagerTest, LoadsAWholeFileIntoAnAlignedPaddedBuffer)
{
    Bytes content = pattern(5000, 7);
    writeFile(dir / "five.bin", content);
    File* file = File::create();
    // Layout and buffer are already there when load() returns, before any frame has run. That is
    // why the sizes and the alignment can be checked while the request is still queued.
    ASSERT_TRUE(file->load(path("five.bin").c_str(), nullptr, nullptr));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_QUEUED);
    // The reader works in whole sectors, so 5,000 bytes need three of them: 3 * 2,048 = 6,144. The
    // data size stays 5,000, and dataOf() leaves the padding out.
    EXPECT_EQ(file->getLayout().bufferSize, 6144u);
    EXPECT_EQ(file->getDataSize(), 5000u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->getData()) % 16, 0u);
    ASSERT_TRUE(runFrames([&] { return finished(*file); }));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);
    EXPECT_EQ(dataOf(*file), content);
    // The same file through the named default device.
    ASSERT_TRUE(file->load(("ISO:" + path("five.bin")).c_str(), nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return finished(*file); }));
    EXPECT_EQ(dataOf(*file), content);
    delete file;
}

TEST_F(FileManagerTest, SecondLoadWhileReadingIsRefused)
{
    // Eight megabytes make it likely that the read is still running after a single frame. A fast
    // host can finish earlier, so the refusal is checked only if the status really is reading.
    writeFile(dir / "big.bin", pattern(8 << 20, 3));
    File* file = File::create();
    ASSERT_TRUE(file->load(path("big.bin").c_str(), nullptr, nullptr));
    FileManager::getInstance()->frame(); // starts the read
    if (file->getStatus() == File::kSTATUS_READING) {
        // The refused load must leave the running one untouched, hence the second look at the
        // status.
        EXPECT_FALSE(file->load(path("big.bin").c_str(), nullptr, nullptr));
        EXPECT_EQ(file->getStatus(), File::kSTATUS_READING);
    }
    // Destroying it while it reads cancels and awaits the read.
    delete file;
    EXPECT_EQ(FileManager::getInstance()->getQueue().getCount(), 0u);
}

TEST_F(FileManagerTest, MissingFilesAndUnknownDevices)
{
    File* file = File::create();
    // Static because the hook is a lambda without captures, which can still reach a static
    // variable. It is cleared first since it keeps its text if the test is repeated in one
    // process.
    static std::string reported;
    reported.clear();
    const ore::ReportHook before = ore::Platform::setReportHook([](unsigned, const char* text) {
        // Appended rather than assigned, so a message that arrives in several pieces can still be
        // searched as one text.
        reported += text;
        return 0;
    });
    EXPECT_FALSE(file->load(path("none.bin").c_str(), nullptr, nullptr));
    // The previous hook is put back before the checks, so later reports no longer land in the
    // string.
    ore::Platform::setReportHook(before);
    // The file is named with why it could not be opened.
    EXPECT_NE(reported.find("cannot open \"" + path("none.bin") + "\": No such file or directory"), std::string::npos)
        << reported;
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);
    // This file exists, so the refusal that follows can only come from the device name XY, which
    // was never mounted.
    writeFile(dir / "there.bin", Bytes{1, 2, 3});
    EXPECT_FALSE(file->load(("XY:" + path("there.bin")).c_str(), nullptr, nullptr));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);
    EXPECT_EQ(FileManager::getInstance()->getQueue().getCount(), 0u);
    delete file;
}

TEST_F(FileManagerTest, SystemPathsWithBackslashesAndOtherCase)
{
    std::filesystem::create_directories(dir / "Data" / "design");
    Bytes content = pattern(3000, 4);
    writeFile(dir / "Data" / "design" / "title.bin", content);
    File* file = File::create();
    // Joins a host directory with system-style parts: the separators are backslashes, and DESIGN
    // and Title.bin differ in case from what is on disk. On a case-sensitive host the load
    // succeeds only if both are mapped to the real names.
    std::string windowsPath = dir.string() + "\\Data\\DESIGN\\Title.bin";
    ASSERT_TRUE(file->load(windowsPath.c_str(), nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return finished(*file); }));
    EXPECT_EQ(dataOf(*file), content);
    delete file;
}

TEST_F(FileManagerTest, PriorityOrderBehindTheReadingHead)
{
    writeFile(dir / "head.bin", pattern(4 << 20, 5));
    for (const char* name : {"p50", "p20", "p10", "q20"})
        writeFile(dir / name, pattern(100, 6));
    CallbackLog log;
    Tag tags[] = {{&log, "head"}, {&log, "p50"}, {&log, "p20"}, {&log, "p10"}, {&log, "q20"}};
    File* files[5];
    for (File*& f : files)
        f = File::create();
    // The head has the highest number, 90, and would go last if it were merely queued. It stays
    // first because its read has already started when the others arrive.
    ASSERT_TRUE(files[0]->load(path("head.bin").c_str(), record, &tags[0], 90));
    FileManager::getInstance()->frame();
    ASSERT_EQ(files[0]->getStatus(), File::kSTATUS_READING);
    // Lower numbers are served first, whatever the order of loading. The two requests at 20 keep
    // their load order, so p20 comes before q20.
    ASSERT_TRUE(files[1]->load(path("p50").c_str(), record, &tags[1], 50));
    ASSERT_TRUE(files[2]->load(path("p20").c_str(), record, &tags[2], 20));
    ASSERT_TRUE(files[3]->load(path("p10").c_str(), record, &tags[3], 10));
    ASSERT_TRUE(files[4]->load(path("q20").c_str(), record, &tags[4], 20));
    ASSERT_TRUE(runFrames([&] { return log.order.size() == 5; }));
    EXPECT_EQ(log.order, (std::vector<std::string>{"head", "p10", "p20", "q20", "p50"}));
    for (File* f : files)
        delete f;
}

TEST_F(FileManagerTest, AFileThatCannotBeReopenedFailsAfterBoundedRetries)
{
    writeFile(dir / "gone.bin", pattern(100, 1));
    writeFile(dir / "next.bin", pattern(100, 2));
    File* gone = File::create();
    File* next = File::create();
    // Loading opens the file once to learn its layout, so it must exist here. Removing it
    // afterwards makes the later open for the read fail, which is the case under test.
    ASSERT_TRUE(gone->load(path("gone.bin").c_str(), nullptr, nullptr));
    ASSERT_TRUE(next->load(path("next.bin").c_str(), nullptr, nullptr));
    std::filesystem::remove(dir / "gone.bin");
    int frames = 0;
    // The counter rises once per frame. The second request ends only after the first has given up,
    // and the count must reach at least kMaxAttempts, so the attempts are not all spent within one
    // frame.
    ASSERT_TRUE(runFrames([&] { ++frames; return finished(*next); }));
    EXPECT_EQ(gone->getStatus(), File::kSTATUS_FAILED);
    EXPECT_EQ(next->getStatus(), File::kSTATUS_IDLE);
    EXPECT_GE(frames, FileManager::kMaxAttempts);
    EXPECT_TRUE(logger->saw("couldn't open file."));
    // A failed request can load again.
    writeFile(dir / "gone.bin", pattern(100, 1));
    ASSERT_TRUE(gone->load(path("gone.bin").c_str(), nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return finished(*gone); }));
    EXPECT_EQ(dataOf(*gone), pattern(100, 1));
    delete gone;
    delete next;
}

TEST_F(FileManagerTest, CancelQueuedAndRequestsWithoutOwnBuffer)
{
    writeFile(dir / "a.bin", pattern(100, 1));
    File* file = File::create();
    ASSERT_TRUE(file->load(path("a.bin").c_str(), nullptr, nullptr));
    // Cancelling a queued request changes its status at once, but the entry stays in the queue
    // until the next frame drops it. The frame therefore comes before the count is checked, and
    // reset() afterwards makes the request idle again.
    file->cancel();
    EXPECT_EQ(file->getStatus(), File::kSTATUS_STOP);
    FileManager::getInstance()->frame(); // the stopped head leaves the queue
    EXPECT_EQ(FileManager::getInstance()->getQueue().getCount(), 0u);
    file->reset();
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);

    // open() alone learns the layout; the request is not queued.
    ASSERT_TRUE(file->open(path("a.bin").c_str(), true));
    EXPECT_EQ(file->getDataSize(), 100u);
    EXPECT_EQ(file->getStatus(), File::kSTATUS_QUEUED);
    file->reset();
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);
    delete file;
}

// ---- LZW through a packed test volume ----

class PackTest : public FileManagerTest {
protected:
    // Call this after all entries are added: write() copies the entry table into the volume, so
    // later additions to the builder would not be seen. Tests may still edit the volume's own
    // table afterwards. The volume is a fixture member and so outlives the manager, which TearDown
    // destroys.
    void mountPack()
    {
        builder.write(dir / "data.pak", volume);
        ASSERT_TRUE(FileManager::getInstance()->mount(&volume, "PAK"));
    }
    PackBuilder builder;
    PackVolume volume;
};

TEST_F(PackTest, DecodesAndChecksTheDeclaredSize)
{
    // Five distinct byte values make the text compress well, while the plain entry uses all 256.
    Bytes text = pattern(30000, 8, 5);
    Bytes exact = pattern(204800, 9, 7);
    builder.add("plain", pattern(7000, 10), false);
    builder.add("text", text, true);
    builder.add("exact", exact, true);            // one full chunk, then an empty read
    builder.add("short", text, true, +1);         // decodes one byte short of the layout
    builder.add("long", text, true, -100);        // decodes longer than the layout
    builder.add("bigger", exact, true, -1);
    // Both damaged streams begin as valid ones. The first gets a wrong third header byte; the
    // second keeps its header but loses half of its data. They are added raw, with the true
    // decoded size, so that the damage alone can cause the failure.
    Bytes bad = lzwCompress(text);
    bad[2] = 3;
    builder.addRaw("badheader", bad, std::uint32_t(text.size()));
    Bytes cut = lzwCompress(text);
    cut.resize(cut.size() / 2);
    builder.addRaw("truncated", cut, std::uint32_t(text.size()));
    mountPack();

    struct Case {
        const char* name;
        std::int32_t status;
        const Bytes* content;
    };
    const Case cases[] = {
        {"plain", File::kSTATUS_IDLE, nullptr},     {"text", File::kSTATUS_IDLE, &text},
        {"exact", File::kSTATUS_IDLE, &exact},      {"short", File::kSTATUS_FAILED, nullptr},
        {"long", File::kSTATUS_FAILED, nullptr},    {"bigger", File::kSTATUS_FAILED, nullptr},
        {"badheader", File::kSTATUS_FAILED, nullptr}, {"truncated", File::kSTATUS_FAILED, nullptr},
    };
    CallbackLog log;
    std::vector<Tag> tags;
    // The requests keep pointers to the tags. Without the reservation, push_back could move the
    // vector and leave earlier requests with dangling arguments.
    tags.reserve(std::size(cases));
    std::vector<File*> files;
    for (const Case& c : cases) {
        tags.push_back({&log, c.name});
        files.push_back(File::create());
        ASSERT_TRUE(files.back()->load((std::string("PAK:") + c.name).c_str(), record, &tags.back()));
    }
    ASSERT_TRUE(runFrames([&] {
        for (File* f : files)
            if (!finished(*f))
                return false;
        return true;
    }));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(files[i]->getStatus(), cases[i].status);
        bool ok = cases[i].status == File::kSTATUS_IDLE;
        // A successful request calls back exactly once and a failed one not at all, so a caller
        // waiting for the callback has to look at the status as well.
        EXPECT_EQ(log.calls[cases[i].name], ok ? 1 : 0);
        if (cases[i].content != nullptr) {
            EXPECT_EQ(log.data[cases[i].name], *cases[i].content);
        }
    }
    // "long" stops at its buffer: what it holds is the declared prefix.
    Bytes prefix(text.begin(), text.begin() + (text.size() - 100));
    // Index 4 is the "long" case. Its layout declares 30,000 - 100 = 29,900 bytes, so a decoder
    // that ignored the limit would write 100 bytes past the buffer.
    EXPECT_EQ(dataOf(*files[4]), prefix);
    for (File* f : files)
        delete f;
    EXPECT_EQ(FileManager::getInstance()->getCallbacks().getCount(), 0u);
}

// The pack ends before the compressed data its layout names: the read comes back
// short and the request fails instead of decoding what the buffer held before.
TEST_F(PackTest, CompressedDataThatReadsShortFails)
{
    // Both entries hold the same text, and only the second is given a false size. Tail is added
    // last, so no other entry or padding follows it that could make up for the missing bytes.
    Bytes text = pattern(30000, 8, 5);
    builder.add("whole", text, true);
    builder.add("tail", text, true);
    mountPack();
    const std::uint32_t stored = volume.entries["tail"].storedSize;
    for (std::uint32_t extra : {2048u * 3, 7u}) { // whole sectors past the end, and part of the last one
        SCOPED_TRACE(extra);
        // The layout is built from this table at each open, so editing it here affects the next
        // load without rewriting the pack. With 7 extra bytes the request may need no further
        // sector, so counting sectors alone would not reveal the shortfall.
        volume.entries["tail"].storedSize = stored + extra;
        CallbackLog log;
        Tag whole{&log, "whole"}, tail{&log, "tail"};
        File* a = File::create();
        File* b = File::create();
        ASSERT_TRUE(a->load("PAK:whole", record, &whole));
        ASSERT_TRUE(b->load("PAK:tail", record, &tail));
        // Waiting for both shows that the short entry neither blocks nor spoils the good one
        // loaded just before it.
        ASSERT_TRUE(runFrames([&] { return finished(*a) && finished(*b); }));
        EXPECT_EQ(a->getStatus(), File::kSTATUS_IDLE);
        EXPECT_EQ(log.data["whole"], text);
        EXPECT_EQ(b->getStatus(), File::kSTATUS_FAILED);
        EXPECT_EQ(log.calls["tail"], 0);
        delete a;
        delete b;
    }

    // The pack is cut inside the compressed data after one whole load: a new load
    // buffer may well hold the bytes of the last one, which must not decode.
    volume.entries["tail"].storedSize = stored;
    // The first round must succeed so that its complete bytes can linger in freed memory. In the
    // second, the file ends halfway through the stored data while the table still names the full
    // size.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            std::filesystem::resize_file(dir / "data.pak",
                                         std::uintmax_t(volume.entries["tail"].firstSector) * 2048 + stored / 2);
        CallbackLog log;
        Tag tail{&log, "tail"};
        File* f = File::create();
        ASSERT_TRUE(f->load("PAK:tail", record, &tail));
        ASSERT_TRUE(runFrames([&] { return finished(*f); }));
        EXPECT_EQ(f->getStatus(), round == 0 ? File::kSTATUS_IDLE : File::kSTATUS_FAILED) << round;
        EXPECT_EQ(log.calls["tail"], round == 0 ? 1 : 0);
        delete f;
    }
}

TEST_F(PackTest, WithoutCallbackARequestEndsIdleWithItsData)
{
    Bytes text = pattern(50000, 11, 3);
    builder.add("text", text, true);
    mountPack();
    File* file = File::create();
    ASSERT_TRUE(file->load("PAK:text", nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return finished(*file); }));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_COMPLETE);
    // With no callback to receive them, the decoded bytes are taken from the request itself, which
    // keeps them until it is deleted.
    EXPECT_EQ(dataOf(*file), text);
    delete file;
}

TEST_F(PackTest, CancelledDecodingStopsBetweenChunks)
{
    Bytes huge = pattern(16 << 20, 12, 2); // 82 chunks
    builder.add("huge", huge, true);
    mountPack();
    CallbackLog log;
    Tag tag{&log, "huge"};
    File* file = File::create();
    ASSERT_TRUE(file->load("PAK:huge", record, &tag));
    // Also stops when the request is finished, so a decoding phase that was missed fails the
    // assertion below at once instead of using up all frames.
    ASSERT_TRUE(runFrames([&] { return file->getStatus() == File::kSTATUS_DECODING || finished(*file); }));
    ASSERT_EQ(file->getStatus(), File::kSTATUS_DECODING);
    file->cancel();
    EXPECT_EQ(file->getStatus(), File::kSTATUS_STOP);
    // The condition never holds, so this runs exactly three frames and the result is ignored. They
    // give a late job or callback the chance to show up before the counts are checked.
    runFrames([] { return false; }, 3);
    EXPECT_EQ(log.calls["huge"], 0);
    EXPECT_EQ(FileManager::getInstance()->getCallbacks().getCount(), 0u);
    EXPECT_EQ(FileManager::getInstance()->getRunningJobs(), 0);
    delete file;
}

TEST_F(PackTest, DestroyingTheManagerWhileDecodingWaitsForTheJobs)
{
    Bytes huge = pattern(8 << 20, 13, 2);
    builder.add("huge", huge, true);
    mountPack();
    File* file = File::create();
    ASSERT_TRUE(file->load("PAK:huge", nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return file->getStatus() == File::kSTATUS_DECODING || finished(*file); }));
    FileManager::destroy();
    // destroy() has to wait for or stop the workers, since they write into the buffer of a request
    // that lives on and is deleted only afterwards.
    EXPECT_NE(file->getStatus(), File::kSTATUS_DECODING);
    delete file; // after the manager: reported, nothing unlinked
    EXPECT_TRUE(logger->saw("FileManager::getInstance()"));
    ASSERT_NE(FileManager::create(nullptr, 3), nullptr); // for TearDown
}

// ---- read errors ----

namespace {

// An accessor whose first reads end in an error, as a disc read error would.
class FlakyAccessor final : public pumice::FileAccessorZDX {
public:
    // Both counters belong to the volume and are shared by its accessors. The failures left
    // therefore carry over when a retry opens a new accessor, and the live count shows whether
    // each one was deleted.
    FlakyAccessor(int* failuresLeft, int* live) : _failuresLeft(failuresLeft), _live(live) { ++*_live; }
    ~FlakyAccessor() override { --*_live; }
    // Whether this read fails is decided at its start, and one failure is used up per read. The
    // real read is issued in either case, so the reader underneath behaves normally.
    void readAsync(void* buffer, std::int32_t sectors) override
    {
        _fail = *_failuresLeft > 0;
        if (_fail)
            --*_failuresLeft;
        firstSectors.push_back(std::int32_t(getRangeStart()));
        FileAccessorZDX::readAsync(buffer, sectors);
    }
    // Only a completed read is turned into an error, so the reader has finished with the buffer by
    // the time the failure is seen. The stored status is changed too, so it agrees with the
    // returned one.
    std::int32_t refreshStatus() override
    {
        std::int32_t status = FileAccessorZDX::refreshStatus();
        if (_fail && status == kStatusComplete)
            _status = status = kStatusError;
        return status;
    }
    // The first sector of every read, in order. It is static so that it outlives the accessors,
    // which also means a test must clear it before use.
    static inline std::vector<std::int32_t> firstSectors;

private:
    int* _failuresLeft;
    int* _live;
    bool _fail = false;
};

class FlakyVolume final : public pumice::VolumeISO {
public:
    // The flaky accessor is what the caller gets. A second, ordinary one is opened only so that
    // the base class fills in the layout, and it is closed again before returning.
    pumice::FileAccessor* open(const char* path, pumice::FileLayout* layout) override
    {
        auto* accessor = new FlakyAccessor(&failuresLeft, &live);
        if (!accessor->open(path, true)) {
            delete accessor;
            return nullptr;
        }
        pumice::FileAccessor* plain = VolumeISO::open(path, layout); // fills the layout
        VolumeISO::close(plain);
        if (layout != nullptr)
            layout->volume = this;
        return accessor;
    }
    int failuresLeft = 0;
    int live = 0;
};

} // namespace

TEST_F(FileManagerTest, ReadErrorsAreRetriedFromTheStartThenFail)
{
    FlakyVolume volume;
    volume.setup("", 2048);
    ASSERT_TRUE(FileManager::getInstance()->mount(&volume, "FLK"));
    Bytes content = pattern(9000, 21);
    writeFile(dir / "flaky.bin", content);
    writeFile(dir / "after.bin", pattern(10, 22));

    FlakyAccessor::firstSectors.clear();
    // Two failures and then a success make three reads. Each has to begin at sector 0, because a
    // failed read says nothing about which part of the buffer is good.
    volume.failuresLeft = 2;
    File* file = File::create();
    ASSERT_TRUE(file->load(("FLK:" + path("flaky.bin")).c_str(), nullptr, nullptr));
    ASSERT_TRUE(runFrames([&] { return finished(*file); }));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_IDLE);
    EXPECT_EQ(dataOf(*file), content);
    EXPECT_EQ(FlakyAccessor::firstSectors, (std::vector<std::int32_t>{0, 0, 0})); // three reads, each from the start
    EXPECT_EQ(volume.live, 0); // no accessor left open by a failed attempt
    EXPECT_FALSE(FileManager::getInstance()->hasReadError());

    // A read that never succeeds fails the request; the queue goes on.
    volume.failuresLeft = 1000;
    File* after = File::create();
    ASSERT_TRUE(file->load(("FLK:" + path("flaky.bin")).c_str(), nullptr, nullptr));
    ASSERT_TRUE(after->load(path("after.bin").c_str(), nullptr, nullptr));
    // Waiting on the second request alone is enough: it was queued behind the failing one, so it
    // ends only after that one has left the queue.
    ASSERT_TRUE(runFrames([&] { return finished(*after); }));
    EXPECT_EQ(file->getStatus(), File::kSTATUS_FAILED);
    EXPECT_EQ(after->getStatus(), File::kSTATUS_IDLE);
    EXPECT_EQ(1000 - volume.failuresLeft, FileManager::kMaxAttempts);
    EXPECT_TRUE(logger->saw("couldn't read file."));
    EXPECT_EQ(volume.live, 0);
    delete after;
    delete file;
}
