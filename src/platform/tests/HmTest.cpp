// The hardware monitor over the simulated Super I/O chip: readings, the minute cycle, the caution record, chip checks.
#include "SimFixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "win32/Handle.h"
#include "win32/Mutex.h"
#include "win32/Security.h"
#include "win32/Sync.h"
#include "win32/Time.h"

using pftest::SimTest;

namespace {

class HmTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        pfiTimerSetSource(pftest::fakeCounter, 1000000);
        startMemories();
    }

    // One monitor cycle: a minute passes, then frames until the fans are read.
    PfResult cycle(int frames = 4)
    {
        pftest::advanceSeconds(61);
        PfResult r = PF_OK;
        for (int i = 0; i < frames; ++i)
            r = pfHmUpdate(0);
        return r;
    }

    std::int32_t recordField(unsigned copy, std::size_t offset)
    {
        std::uint8_t image[512];
        EXPECT_EQ(pfBackupRecordRead(&pfSysGetBackupRecord(8)[copy], image), PF_OK);
        std::int32_t v;
        std::memcpy(&v, image + offset, 4);
        return v;
    }
};

} // namespace

TEST_F(HmTest, ReadingsFromTheRegisters)
{
    sim->superIo.setFan(0, 0x80, 1);
    sim->superIo.setFan(1, 0x00, 0);
    sim->superIo.setCpuTemperature(-1, true); // 0xFF with the half bit: -0.5 °C
    ASSERT_EQ(pfHmInit(), PF_OK);
    EXPECT_EQ(pfHmInit(), PF_ERR_ALREADY_INIT);
    EXPECT_EQ(sim->superIo.reg(0, 0, 0x56) & 0x20, 0); // beep turned off
    std::int32_t cpu = 99;
    ASSERT_EQ(pfHmGetReadings(&cpu, nullptr, nullptr), PF_OK);
    EXPECT_EQ(cpu, 0);

    sim->superIo.setFan(0, 0x80, 5); // exponent 5: third divisor bit set
    pftest::advanceSeconds(2);
    EXPECT_EQ(cycle(3), PF_OK);
    std::uint32_t rpm[2];
    pfHmGetReadings(nullptr, nullptr, rpm);
    EXPECT_EQ(rpm[0], 1350000u / (128 * 32));
    EXPECT_EQ(rpm[1], 0u); // a count of 0 reads as stopped

    sim->superIo.setFan(0, 0x80, 1);
    cycle(3);
    pfHmGetReadings(nullptr, nullptr, rpm);
    EXPECT_EQ(rpm[0], 5273u);
    EXPECT_EQ(pfHmExit(), PF_OK);
    EXPECT_EQ(pfHmExit(), PF_ERR_NOT_INIT);
}

TEST_F(HmTest, TwoWarmReadingsRaiseTheWarningAndPersistCaution)
{
    sim->superIo.setCpuTemperature(40);
    ASSERT_EQ(pfHmInit(), PF_OK);
    std::uint32_t caution = 9;
    ASSERT_EQ(pfHmGetCautionFlag(&caution), PF_OK);
    EXPECT_EQ(caution, 0u);

    sim->superIo.setCpuTemperature(72);
    EXPECT_EQ(cycle(), PF_OK); // first warm reading: only noted
    EXPECT_EQ(cycle(), PF_HM_WARNING);
    EXPECT_EQ(pfHmUpdate(0), PF_HM_WARNING); // between evaluations the warning stays
    ASSERT_EQ(pfHmGetCautionFlag(&caution), PF_OK);
    EXPECT_EQ(caution, 1u);
    EXPECT_EQ(recordField(0, 8), 1);
    EXPECT_EQ(recordField(1, 8), 1);
    EXPECT_EQ(recordField(0, 12), 72);

    // The caution survives a restart of the module.
    pfHmExit();
    sim->superIo.setCpuTemperature(50);
    ASSERT_EQ(pfHmInit(), PF_OK);
    pfHmGetCautionFlag(&caution);
    EXPECT_EQ(caution, 1u);
    ASSERT_EQ(pfHmResetCautionFlag(), PF_OK);
    pfHmGetCautionFlag(&caution);
    EXPECT_EQ(caution, 0u);
    EXPECT_EQ(recordField(1, 8), 0);
    EXPECT_EQ(recordField(1, 12), 72);
}

TEST_F(HmTest, VeryHotReadingWithoutForceSkipsTheEvaluation)
{
    ASSERT_EQ(pfHmInit(), PF_OK);
    sim->superIo.setCpuTemperature(76);
    EXPECT_EQ(cycle(), PF_OK);
    EXPECT_EQ(cycle(), PF_HM_CAUTION);
    sim->superIo.setCpuTemperature(95);
    pftest::advanceSeconds(61);
    EXPECT_EQ(pfHmUpdate(0), PF_HM_CAUTION); // the previous result, nothing evaluated
    EXPECT_EQ(pfHmUpdate(1), PF_HM_TOO_HOT); // a forced update reports it
}

TEST_F(HmTest, UnsupportedChipSetsFailInit)
{
    sim->superIo.setChip(0, false);
    sim->superIo.setChip(1, true, 0xA230);
    EXPECT_EQ(pfHmInit(), PF_HM_ERR_DEVICE);
    sim->superIo.setChip(1, false);
    sim->superIo.setChip(0, true, 0xA025); // type 2 alone
    EXPECT_EQ(pfHmInit(), PF_HM_ERR_DEVICE);
    sim->superIo.setChip(1, true, 0xA021);
    EXPECT_EQ(pfHmInit(), PF_OK); // two of type 2
    pfHmExit();
    sim->superIo.setChip(1, false);
    sim->superIo.setChip(0, true, 0xA230, 0x08); // address out of range
    EXPECT_EQ(pfHmInit(), PF_HM_ERR_DEVICE);
    pfBackupExit();
    sim->superIo.setChip(0, true, 0xA230, 0x2D);
    EXPECT_EQ(pfHmInit(), PF_HM_ERR_BACKUP);
}

TEST_F(HmTest, BusyInitClosesTheMutexItCreated)
{
    // A namespace of its own: no other test's (or death-test child's) handles count here.
    const std::string saved = std::getenv("MS_IPC_NAMESPACE");
    setenv("MS_IPC_NAMESPACE", (saved + "-hm").c_str(), 1);
    std::atomic<bool> held{false};
    std::atomic<bool> stop{false};
    std::thread other([&] {
        HANDLE m = CreateMutexA(nullptr, FALSE, "PF_HM_MUTEX");
        WaitForSingleObject(m, INFINITE);
        held = true;
        while (!stop)
            Sleep(1);
        ReleaseMutex(m);
        CloseHandle(m);
    });
    while (!held)
        Sleep(1);
    EXPECT_EQ(pfHmInit(), PF_BUSY);
    EXPECT_EQ(pfHmInit(), PF_BUSY); // may be retried: nothing was left open
    stop = true;
    other.join();
    // With the other holder gone, no handle on the name is left anywhere.
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "PF_HM_MUTEX"), nullptr);
    EXPECT_EQ(pfHmInit(), PF_OK);
    pfHmExit();
    setenv("MS_IPC_NAMESPACE", saved.c_str(), 1);
}
