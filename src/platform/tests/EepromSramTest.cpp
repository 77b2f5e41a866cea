// The EEPROM and SRAM modules over the simulated drivers: pieces, write cycles, bounds, faults and mutexes.
#include "SimFixture.h"

#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "win32/Handle.h"
#include "win32/Mutex.h"
#include "win32/Sync.h"
#include "win32/Time.h"

using pftest::SimTest;
using Tx = pfsim::SmbusBus::Transaction;

namespace {

std::vector<unsigned> blockLengths(const std::vector<Tx>& log, std::uint8_t command)
{
    std::vector<unsigned> lengths;
    for (const Tx& t : log)
        if (t.command == command)
            lengths.push_back(t.length);
    return lengths;
}

// Holds a named mutex on another thread until released.
class Holder {
public:
    explicit Holder(const char* name)
    {
        _thread = std::thread([this, name] {
            HANDLE m = CreateMutexA(nullptr, FALSE, name);
            WaitForSingleObject(m, INFINITE);
            _held.store(true);
            while (!_stop.load())
                Sleep(1);
            ReleaseMutex(m);
            CloseHandle(m);
        });
        while (!_held.load())
            Sleep(1);
    }
    ~Holder()
    {
        _stop.store(true);
        _thread.join();
    }

private:
    std::thread _thread;
    std::atomic<bool> _held{false};
    std::atomic<bool> _stop{false};
};

} // namespace

TEST_F(SimTest, EepromSplitsReadsAt32AndWritesAtPages)
{
    ASSERT_EQ(pfEepromInit(nullptr), PF_OK);
    EXPECT_EQ(pfEepromInit(nullptr), PF_ERR_ALREADY_INIT);
    std::uint8_t data[40];
    for (int i = 0; i < 40; ++i)
        data[i] = std::uint8_t(0x40 + i);

    sim->smbus.clearTransactions();
    ASSERT_EQ(pfEepromWrite(data, 0x1010, 40), PF_OK);
    EXPECT_EQ(blockLengths(sim->smbus.transactions(), 8), (std::vector<unsigned>{16, 16, 8}));

    sim->smbus.clearTransactions();
    std::uint8_t back[40] = {};
    ASSERT_EQ(pfEepromRead(0x1010, back, 40), PF_OK);
    EXPECT_EQ(blockLengths(sim->smbus.transactions(), 9), (std::vector<unsigned>{16, 24}));
    EXPECT_EQ(std::memcmp(back, data, 40), 0);

    // A write lands where it was meant: the simulated chip wraps inside a page.
    std::uint8_t image[40];
    ASSERT_TRUE(sim->smbus.eepromRead(0x1010, image, 40));
    EXPECT_EQ(std::memcmp(image, data, 40), 0);

    EXPECT_EQ(pfEepromRead(0, nullptr, 4), PF_ERR_PARAM);
    EXPECT_EQ(pfEepromWrite(data, 0, 0), PF_ERR_PARAM);
    EXPECT_EQ(pfEepromExit(), PF_OK);
    EXPECT_EQ(pfEepromExit(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfEepromRead(0, back, 4), PF_ERR_NOT_INIT);
}

TEST_F(SimTest, EepromBusyAndFailedTransfers)
{
    ASSERT_EQ(pfEepromInit(nullptr), PF_OK);
    std::uint8_t data[32] = {1, 2, 3};

    sim->smbus.setReadyPollStatus(0x04); // an answer other than busy ends the poll at once
    EXPECT_EQ(pfEepromWrite(data, 0, 4), PF_EEPROM_ERR_BUSY);
    sim->smbus.setReadyPollStatus(0);

    sim->smbus.setWriteCyclePolls(1000000); // a chip that never finishes its write cycle
    sim->smbus.setUntimedWriteCycle(true);
    EXPECT_EQ(pfEepromWrite(data, 0, 4), PF_OK);
    EXPECT_EQ(pfEepromWrite(data, 0, 4), PF_EEPROM_ERR_BUSY); // the poll runs out after its 6 ms
    sim->smbus.setWriteCyclePolls(2);
    sim->smbus.setUntimedWriteCycle(false);
    sim->smbus.finishWriteCycle();

    // The second page write fails: the first page stays written.
    std::uint8_t pattern[32];
    std::memset(pattern, 0x77, sizeof(pattern));
    sim->smbus.eepromFaults().planWrite({pfsim::Fault::Kind::Fail, 1, 0});
    EXPECT_EQ(pfEepromWrite(pattern, 0x100, 32), PF_EEPROM_ERR_WRITE);
    std::uint8_t image[32];
    ASSERT_TRUE(sim->smbus.eepromRead(0x100, image, 32));
    EXPECT_EQ(image[15], 0x77);
    EXPECT_EQ(image[16], 0xFF);

    sim->smbus.eepromFaults().planRead({pfsim::Fault::Kind::Fail, 0, 0});
    EXPECT_EQ(pfEepromRead(0x100, image, 8), PF_EEPROM_ERR_READ);
}

TEST_F(SimTest, EepromWaitsAtMost256MsForAnotherHolder)
{
    ASSERT_EQ(pfEepromInit(nullptr), PF_OK);
    Holder holder("Global\\PF_EEPROM_MUTEX");
    std::uint8_t b;
    EXPECT_EQ(pfEepromRead(0, &b, 1), PF_EEPROM_ERR_TIMEOUT);
}

TEST_F(SimTest, EepromInitFailuresUndoThemselves)
{
    sim->smbus.setProtocolVersion(0x00010002);
    EXPECT_EQ(pfEepromInit(nullptr), PF_EEPROM_ERR_VERSION);
    EXPECT_EQ(pfEepromExit(), PF_ERR_NOT_INIT); // the failed Init already closed everything
    sim->smbus.setProtocolVersion(0x00020001); // only the low 16 bits count
    EXPECT_EQ(pfEepromInit(nullptr), PF_OK);
    pfEepromExit();
    sim->smbus.detach();
    EXPECT_EQ(pfEepromInit(nullptr), PF_EEPROM_ERR_DEVICE);
}

TEST_F(SimTest, SramChecksAlignmentAndRangeBeforeTouchingTheDevice)
{
    ASSERT_EQ(pfSramInit(), PF_OK);
    EXPECT_EQ(pfSramInit(), PF_ERR_ALREADY_INIT);
    const std::uint32_t size = std::uint32_t(sim->sram.size());
    EXPECT_EQ(pfSramGetSize(), size);
    std::vector<std::uint8_t> buf(1024, 0x5A);
    EXPECT_EQ(pfSramRead(100, buf.data(), 512), PF_ERR_PARAM);
    EXPECT_EQ(pfSramRead(0, buf.data(), 100), PF_ERR_PARAM);
    EXPECT_EQ(pfSramRead(0, nullptr, 512), PF_ERR_PARAM);
    EXPECT_EQ(pfSramWrite(buf.data(), size - 1024, 1024), PF_OK); // ends exactly at the end
    EXPECT_EQ(pfSramRead(size - 1024, buf.data(), 1024), PF_OK);
    EXPECT_EQ(pfSramRead(size - 512, buf.data(), 1024), PF_SRAM_ERR_RANGE);
    EXPECT_EQ(pfSramRead(size, buf.data(), 512), PF_SRAM_ERR_RANGE);

    sim->sram.faults().planWrite({pfsim::Fault::Kind::Short, 0, 512});
    EXPECT_EQ(pfSramWrite(buf.data(), 0, 1024), PF_SRAM_ERR_WRITE);
    sim->sram.faults().planRead({pfsim::Fault::Kind::Fail, 0, 0});
    EXPECT_EQ(pfSramRead(0, buf.data(), 512), PF_SRAM_ERR_READ);
}

TEST_F(SimTest, SramInitChecksTheDriver)
{
    sim->sram.setProtocolVersion(2);
    EXPECT_EQ(pfSramInit(), PF_SRAM_ERR_VERSION);
    sim->sram.setProtocolVersion(1);
    sim->sram.setSectorSizeAnswer(4096); // too large
    EXPECT_EQ(pfSramInit(), PF_SRAM_ERR_DEVICE);
    sim->sram.setSectorSizeAnswer(0); // the query fails: the geometry's value stays
    ASSERT_EQ(pfSramInit(), PF_OK);
    EXPECT_EQ(pfSramGetSectorSize(), 512u);
}

TEST_F(SimTest, SramWaitForAStuckHolderIsBounded)
{
    ASSERT_EQ(pfSramInit(), PF_OK);
    std::vector<std::uint8_t> buf(512);
    Holder holder("Global\\PF_SRAM_MUTEX");
    EXPECT_EQ(pfSramRead(0, buf.data(), 512), PF_SRAM_ERR_TIMEOUT);
}

TEST_F(SimTest, SramMutexLeftByADeadProcessIsTakenOver)
{
    ASSERT_EQ(pfSramInit(), PF_OK);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Another process takes the SRAM mutex and dies without releasing it.
        HANDLE m = CreateMutexA(nullptr, FALSE, "Global\\PF_SRAM_MUTEX");
        WaitForSingleObject(m, INFINITE);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::uint8_t> buf(512);
    EXPECT_EQ(pfSramRead(0, buf.data(), 512), PF_OK);
    EXPECT_EQ(pfSramWrite(buf.data(), 512, 512), PF_OK);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(SimTest, DipswDriverThatNeverAnswersIsGivenUp)
{
    ASSERT_EQ(pfDipswInit(), PF_OK);
    sim->smbus.setDeferOverlapped(true); // requests are queued and never completed
    std::uint8_t v = 0;
    EXPECT_EQ(pfDipswGetDipsw(&v), PF_DIPSW_ERR_DEVICE);
    sim->smbus.setDeferOverlapped(false);
    EXPECT_EQ(pfDipswGetDipsw(&v), PF_OK); // the module is usable again
}
