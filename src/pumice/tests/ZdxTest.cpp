// Tests of the asynchronous reader: slots, consecutive and positioned reads, completion and cancelling.
#include "Fixture_c.h"

#include "pumice/HostPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace pumicetest;

namespace {

class ZdxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = scratchDir("zdx");
        small = pattern(10000, 1);
        big = pattern(4 << 20, 2);
        writeFile(dir / "small.bin", small);
        writeFile(dir / "big.bin", big);
        zdxInit(16);
    }
    void TearDown() override
    {
        zdxExit();
        std::filesystem::remove_all(dir);
    }
    std::string path(const char* name) { return (dir / name).string(); }
    void waitDone(int handle)
    {
        while (zdxGetState(handle) == kZdxStateReading)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    std::filesystem::path dir;
    Bytes small, big;
};

} // namespace

TEST_F(ZdxTest, SeventeenthOpenFailsWhileSixteenStayOpen)
{
    int handles[16];
    for (int& h : handles) {
        h = zdxOpen(path("small.bin").c_str());
        ASSERT_NE(h, 0);
    }
    EXPECT_EQ(zdxOpen(path("small.bin").c_str()), 0);
    for (int h : handles)
        EXPECT_EQ(zdxGetState(h), kZdxStateOpen);
    zdxClose(handles[3]);
    EXPECT_EQ(zdxOpen(path("small.bin").c_str()), handles[3]);
    for (int h : handles)
        zdxClose(h);
}

TEST_F(ZdxTest, MissingFilesAndBadHandles)
{
    EXPECT_EQ(zdxOpen(path("none.bin").c_str()), 0);
    EXPECT_EQ(zdxOpen(dir.c_str()), 0); // a folder is not a file
    char buffer[2048];
    for (int bad : {0, 17, -1}) {
        EXPECT_EQ(zdxRead(bad, 1, buffer), -1);
        EXPECT_EQ(zdxGetState(bad), kZdxStateError);
        EXPECT_EQ(zdxGetSize(bad), -1);
        EXPECT_EQ(zdxGetSectors(bad), -1);
        EXPECT_EQ(zdxGetReadSectors(bad), -1);
        EXPECT_EQ(zdxCancel(bad), -1);
    }
    int h = zdxOpen(path("small.bin").c_str());
    EXPECT_EQ(zdxRead(h, 1, nullptr), -1);
    zdxClose(h);
}

TEST_F(ZdxTest, ConsecutiveReadsSizesAndShortReads)
{
    int h = zdxOpen(path("small.bin").c_str());
    ASSERT_NE(h, 0);
    EXPECT_EQ(zdxGetSize(h), 10000);
    EXPECT_EQ(zdxGetSectors(h), 5);
    Bytes first(4096), second(8192, 0xAB);
    ASSERT_EQ(zdxRead(h, 2, first.data()), 0);
    ASSERT_EQ(zdxRead(h, 4, second.data()), 0);
    waitDone(h);
    EXPECT_EQ(zdxGetState(h), kZdxStateDone);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), small.begin()));
    // The second read goes on where the first ended and runs short at the end.
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 5904, small.begin() + 4096));
    EXPECT_EQ(second[5904], 0xAB);
    EXPECT_EQ(zdxGetReadSectors(h), 3); // 5,904 bytes
    EXPECT_EQ(zdxTell(h), 4);           // 10,000 / 2,048

    // Positioned: sector 1, and past the end.
    EXPECT_EQ(zdxSeek(h, 1, 0), 2048);
    ASSERT_EQ(zdxRead(h, 1, first.data()), 0);
    waitDone(h);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 2048, small.begin() + 2048));
    EXPECT_EQ(zdxSeek(h, 100, 0), 10000);
    EXPECT_EQ(zdxSeek(h, -100, 2), 0);
    EXPECT_EQ(zdxSeek(h, 2, 2), 10000);
    ASSERT_EQ(zdxRead(h, 1, first.data()), 0);
    waitDone(h);
    EXPECT_EQ(zdxGetState(h), kZdxStateDone);
    EXPECT_EQ(zdxGetReadSectors(h), 0);
    zdxClose(h);
}

TEST_F(ZdxTest, DoneOnlyWhenNoReadOfTheSlotIsPending)
{
    int a = zdxOpen(path("small.bin").c_str());
    int b = zdxOpen(path("big.bin").c_str());
    Bytes aFirst(2048), aSecond(2048);
    Bytes bBuffer(big.size());
    // a's first read, then enough of b to keep the reader busy, then a's second.
    ASSERT_EQ(zdxRead(a, 1, aFirst.data()), 0);
    for (int i = 0; i < 40; ++i) {
        zdxSeek(b, 0, 0);
        ASSERT_EQ(zdxRead(b, std::int32_t(big.size() / 2048), bBuffer.data()), 0);
    }
    ASSERT_EQ(zdxRead(a, 1, aSecond.data()), 0);
    // a's second read waits behind b's: while b is still reading, a is too, whether or not its
    // first read was served. a is looked at first, so a b still reading afterwards means a's
    // second read was not served when a was looked at. The buffers are read only once the
    // reader says it is done with them.
    for (int i = 0; i < 100; ++i) {
        const std::int32_t aState = zdxGetState(a);
        if (zdxGetState(b) != kZdxStateReading)
            break;
        EXPECT_EQ(aState, kZdxStateReading);
        std::this_thread::yield();
    }
    waitDone(a);
    waitDone(b);
    EXPECT_EQ(zdxGetState(a), kZdxStateDone);
    EXPECT_TRUE(std::equal(aFirst.begin(), aFirst.end(), small.begin()));
    EXPECT_TRUE(std::equal(aSecond.begin(), aSecond.end(), small.begin() + 2048));
    zdxClose(a);
    zdxClose(b);
}

TEST_F(ZdxTest, CancelWaitSkipsQueuedReads)
{
    int a = zdxOpen(path("small.bin").c_str());
    int b = zdxOpen(path("big.bin").c_str());
    Bytes bBuffer(big.size());
    for (int i = 0; i < 20; ++i) {
        zdxSeek(b, 0, 0);
        ASSERT_EQ(zdxRead(b, std::int32_t(big.size() / 2048), bBuffer.data()), 0);
    }
    Bytes buffers[3] = {Bytes(2048, 0x11), Bytes(2048, 0x11), Bytes(2048, 0x11)};
    for (Bytes& buffer : buffers)
        ASSERT_EQ(zdxRead(a, 1, buffer.data()), 0);
    bool reading = zdxGetState(b) == kZdxStateReading;
    EXPECT_EQ(zdxCancelWait(a), 0);
    EXPECT_EQ(zdxGetState(a), kZdxStateDone);
    EXPECT_EQ(zdxCancel(a), -1); // nothing pending any more
    if (reading) {
        for (Bytes& buffer : buffers)
            EXPECT_EQ(buffer, Bytes(2048, 0x11));
    }
    zdxCancelWait(b);
    zdxClose(a);
    zdxClose(b);
}

TEST_F(ZdxTest, FullRingRefusesTheRead)
{
    int a = zdxOpen(path("small.bin").c_str());
    int b = zdxOpen(path("big.bin").c_str());
    Bytes aBuffer(2048);
    Bytes bBuffer(big.size());
    // The ring is filled with b's reads until one is refused: not before 63 are queued.
    const auto fill = [&] {
        for (int i = 0; i < 200; ++i) {
            zdxSeek(b, 0, 0);
            if (zdxRead(b, std::int32_t(big.size() / 2048), bBuffer.data()) != 0)
                return i;
        }
        return -1;
    };
    EXPECT_GE(fill(), 63);
    // The refusal is seen on a handle with nothing queued: a's error state stays until its next
    // read (b's is ended at once by the reader starting b's next queued read). The reader may
    // have made room between the two calls; then a's read is let through and tried again.
    bool refused = false;
    for (int attempt = 0; attempt < 1000 && !refused; ++attempt) {
        if (zdxRead(a, 1, aBuffer.data()) != 0) {
            refused = true;
            break;
        }
        waitDone(a);
        EXPECT_GE(fill(), 0);
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(zdxGetState(a), kZdxStateError);
    zdxCancelWait(b);
    zdxClose(a);
    zdxClose(b);
}

TEST_F(ZdxTest, ExitWithAnEmptyRingIsQuick)
{
    auto start = std::chrono::steady_clock::now();
    zdxExit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    zdxInit(16); // for TearDown
}

TEST(HostPath, BackslashesAndLetterCase)
{
    auto dir = scratchDir("host");
    std::filesystem::create_directories(dir / "Data" / "script");
    writeFile(dir / "Data" / "script" / "game_conf.lua", Bytes{1});
    char out[512];
    std::string base = dir.string();
    ASSERT_TRUE(pumice::hostPath((base + "\\Data\\script\\game_conf.lua").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), base + "/Data/script/game_conf.lua");
    ASSERT_TRUE(pumice::hostPath((base + "/DATA/Script/GAME_CONF.LUA").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), base + "/Data/script/game_conf.lua");
    ASSERT_TRUE(pumice::hostPath((base + "/Data/none.bin").c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), base + "/Data/none.bin");
    EXPECT_FALSE(pumice::hostPath("./Data/x", out, 4));
    std::filesystem::remove_all(dir);
}
