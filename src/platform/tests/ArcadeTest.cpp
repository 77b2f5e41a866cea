// The arcade layer over the simulated drivers and master: start-up bits, system records, polls, regions, the event logger.
#include "ServerFixture.h"
#include "SimFixture.h"

#include "../ShutdownBudget_c.h" // the shared shutdown budget

#include <cstring>
#include <string>
#include <vector>

#include "basalt/LoggerList.h"
#include "platform/ArcadeManager.h"
#include "platform/BackupManager.h"
#include "platform/OutputLogEventWin32.h"
#include "platform/PfMaster.h"
#include "win32/EventLog.h"

using namespace oreArcade2;
using pfsim::Service;

namespace {

// Filled by recordEvent and emptied in SetUp. Entry i here and entry i of g_types describe the
// same event.
std::vector<std::string> g_events;
std::vector<WORD> g_types;
// Joins source and text, so a "boom" from source "pf" is stored as "pf:boom".
bool recordEvent(const win32::EventRecord& e)
{
    g_events.push_back(std::string(e.source) + ":" + e.text);
    g_types.push_back(e.type);
    return true;
}

// Runs the arcade layer against simulated memories and a local server standing in for the master
// process. Each test starts uninitialised, calls ArcadeManager::initialize itself and can then
// inspect the server's request log, the simulated chips and the captured events.
class ArcadeTest : public pftest::SimTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as it provides the simulated hardware the tests use
        // through sim.
        SimTest::SetUp();
        WSADATA data;
        // Winsock has to be up before the server is started.
        WSAStartup(MAKEWORD(2, 0), &data);
        pftest::ServerTest::startServer(server, offset);
        ASSERT_NE(server, nullptr);
        pfMasterReset();
        g_events.clear();
        g_types.clear();
        win32::setEventSink(recordEvent);
    }
    void TearDown() override
    {
        // Finalising sends a request to the master, so the managers close while the server is
        // still running. Both are closed here because a test may end early on a failed assertion.
        ArcadeManager::finalize();
        BackupManager::finalize();
        win32::setEventSink(nullptr);
        pfMasterReset();
        // TearDown also runs after a fatal failure in SetUp, and the server may then be null.
        if (server != nullptr)
            server->stop();
        WSACleanup();
        SimTest::TearDown();
    }
    int offset = 0;
    std::unique_ptr<pfsim::PlatformServer> server;
};

} // namespace

TEST_F(ArcadeTest, FirstStartOnBlankRecordsResetsThemAndFinalizeHandsOver)
{
    // The switches read inverted: pins 0xA5 become the value 0x5A expected below.
    sim->smbus.setPins(0xA5, 0xFF);
    const std::uint32_t result = ArcadeManager::initialize({false});
    // Compared for equality, so no other start-up bit may be set.
    EXPECT_EQ(result, kInitRecordsReset | kInitSerialInvalid);
    EXPECT_TRUE(ArcadeManager::isInitialized());
    EXPECT_STREQ(ArcadeManager::getSerialNumber(), "INVALID_SERIALNO");
    EXPECT_EQ(ArcadeManager::getDipSwitches(), 0x5A);
    // The records now read back valid; record 0 was not written.
    std::uint8_t image[512];
    for (std::uint32_t i : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u})
        EXPECT_EQ(pfBackupRecordReadDup(pfSysGetBackupRecord(i), image), PF_OK) << i;
    // Record 0 staying unreadable is what gives the INVALID_SERIALNO text above.
    EXPECT_NE(pfBackupRecordReadDup(pfSysGetBackupRecord(0), image), PF_OK);
    EXPECT_EQ(server->requests(Service::Master),
              (std::vector<std::string>{"vzmaster.foreground.getcount=2", "vzmaster.foreground.getcount=2"}));
    EXPECT_EQ(ArcadeManager::initialize({false}), 0u); // the second time touches nothing

    // A valid serial number is read at the next start.
    pfSysGetDefaultRecord(0, image);
    // Copies 17 bytes, the 16 characters and the terminator, over the placeholder text at offset
    // 15 of the default record.
    std::memcpy(image + 15, "SN-0000000000042", 17);
    ASSERT_EQ(pfBackupRecordWriteDup(pfSysGetBackupRecord(0), image), PF_OK);
    // Must come before finalize, whose last request to the master then carries next=3.
    ArcadeManager::setExitAfterTestMenu();
    ArcadeManager::finalize();
    EXPECT_FALSE(ArcadeManager::isInitialized());
    EXPECT_EQ(server->requests(Service::Master).back(), "vzmaster.foreground.next=3");
    // The layers below were closed by finalize, so closing them again reports that they are not
    // initialised.
    EXPECT_EQ(pfEepromExit(), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfBackupExit(), PF_BACKUP_ERR_NOT_INIT);

    // Neither earlier bit returns: the first start left valid records behind, and record 0 now
    // holds a serial number.
    EXPECT_EQ(ArcadeManager::initialize({false}), 0u);
    EXPECT_STREQ(ArcadeManager::getSerialNumber(), "SN-0000000000042");
}

TEST_F(ArcadeTest, MissingSmbusSkipsTheRecordCheck)
{
    sim->smbus.detach();
    const std::uint32_t result = ArcadeManager::initialize({false});
    // Both device bits must be set, while the next check wants none of the record bits: with the
    // bus gone the records are neither judged nor rewritten.
    EXPECT_EQ(result & (kInitEeprom | kInitDipsw), kInitEeprom | kInitDipsw);
    EXPECT_EQ(result & (kInitRecordsReset | kInitSerialInvalid | kInitRecordWriteFailed), 0u);
    EXPECT_STREQ(ArcadeManager::getSerialNumber(), "INVALID_SERIALNO");
}

TEST_F(ArcadeTest, PushSwitchesPollEveryFrameAndDisplayModes)
{
    // Blank memories bring up the two masked bits on a first start, so only other problems fail
    // here.
    ASSERT_EQ(ArcadeManager::initialize({false}) & ~(kInitRecordsReset | kInitSerialInvalid), 0u);
    // The push switches are on the second argument and are active low: 0xF7 has bit 3 pulled down,
    // which reads as one pressed switch.
    sim->smbus.setPins(0xFF, 0xF7);
    ArcadeManager::postUpdate();
    ArcadeManager::update();
    EXPECT_EQ(ArcadeManager::getPushSwitches(), PF_PUSHSW_2);
    sim->smbus.setPins(0xFF, 0xFF);
    ArcadeManager::postUpdate();
    ArcadeManager::update();
    EXPECT_EQ(ArcadeManager::getPushSwitches(), 0);
    EXPECT_FALSE(ArcadeManager::setDisplayMode(3));
    EXPECT_TRUE(ArcadeManager::setDisplayMode(0));
}

TEST_F(ArcadeTest, EventLoggerReceivesEngineMessagesUntilFinalize)
{
    // The argument turns the event logger on; the other tests pass false.
    ArcadeManager::initialize({true});
    EXPECT_TRUE(oreUtil::logError("boom"));
    EXPECT_TRUE(oreUtil::logInfo("fyi"));
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "pf:boom");
    EXPECT_EQ(g_types[0], EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(g_types[1], EVENTLOG_INFORMATION_TYPE);
    // A separate logger object that bypasses the engine's logger list but ends in the same sink.
    // Level 1 arrives as a warning, and the wide-character call is refused.
    OutputLogEventWin32 direct;
    EXPECT_FALSE(direct.outputWide(0, u"x"));
    EXPECT_TRUE(direct.output(1, "warn"));
    EXPECT_EQ(g_types.back(), EVENTLOG_WARNING_TYPE);
    ArcadeManager::finalize();
    // Cleared after finalize, so that only the later message could fill it.
    g_events.clear();
    oreUtil::logError("after");
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ArcadeTest, RegionLayoutFollowsTheWorkedExamples)
{
    ArcadeManager::initialize({false});
    BackupManager::initialize(0, 4, 4);
    BackupManager::setGameId("ZEN1");
    // The first character goes into the highest byte: Z, E, N, 1 are 0x5A, 0x45, 0x4E, 0x31.
    EXPECT_EQ(BackupManager::getGameId(), 0x5A454E31u);
    EXPECT_EQ(BackupManager::getSramAlignment(), 512u);
    EXPECT_EQ(BackupManager::getEepromAlignment(), 1u);
    std::uint8_t a[100] = {1}, b[600] = {2}, c[10] = {3};
    struct Want {
        std::uint32_t size;
        void* buffer;
        std::uint32_t sramA, sramSize, eepA, eepB, eepSize;
    };
    // Each record is the data plus an 8-byte head, rounded up to the alignment. In SRAM 100 + 8
    // becomes 512 and 600 + 8 becomes 1024, so the starts are 0x4000, 0x4200 and 0x4600. In EEPROM
    // nothing is rounded and each region takes two copies: 108 bytes at 0x1000 and 0x106C, so the
    // next region starts at 0x10D8.
    const Want wants[] = {{100, a, 0x4000, 512, 0x1000, 0x106C, 108},
                          {600, b, 0x4200, 1024, 0x10D8, 0x1338, 608},
                          {10, c, 0x4600, 512, 0x1598, 0x15AA, 18}};
    for (int i = 0; i < 3; ++i) {
        RegionSetupInfo sram;
        sram.size = wants[i].size;
        sram.buffer = wants[i].buffer;
        // Without a duplicate both placement addresses are the same. The EEPROM setup below leaves
        // the default, which gives a pair.
        sram.duplicate = 0;
        ASSERT_EQ(BackupManager::setupRegionBuSram(i, sram), kRegionOk);
        RegionSetupInfo eeprom;
        eeprom.size = wants[i].size;
        eeprom.buffer = wants[i].buffer;
        ASSERT_EQ(BackupManager::setupRegionEeprom(i, eeprom), kRegionOk);
        BackupManager::Placement p;
        ASSERT_TRUE(BackupManager::getSramPlacement(i, &p));
        EXPECT_EQ(p.addressA, wants[i].sramA);
        EXPECT_EQ(p.addressB, wants[i].sramA);
        EXPECT_EQ(p.recordSize, wants[i].sramSize);
        ASSERT_TRUE(BackupManager::getEepromPlacement(i, &p));
        EXPECT_EQ(p.addressA, wants[i].eepA);
        EXPECT_EQ(p.addressB, wants[i].eepB);
        EXPECT_EQ(p.recordSize, wants[i].eepSize);
    }
    EXPECT_EQ(BackupManager::readRegionBuSram(4), kRegionBadArgument); // index equal to the maximum
    // Index 3 is within the maximum of 4 but was never set up, hence a different code.
    EXPECT_EQ(BackupManager::readRegionBuSram(3), kRegionNotConstructed);
    RegionSetupInfo bad;
    EXPECT_EQ(BackupManager::setupRegionBuSram(0, bad), kRegionBadArgument); // no buffer

    // A written region reads back; a damaged first copy of an EEPROM pair is repaired.
    std::memset(b, 0x42, sizeof(b));
    ASSERT_EQ(BackupManager::writeRegionEeprom(1), kRegionOk);
    ASSERT_EQ(BackupManager::writeRegionBuSram(1), kRegionOk);
    // Wiped so that the 0x42 checked below can only have come from the memory.
    std::memset(b, 0, sizeof(b));
    std::uint8_t junk = 0x00;
    // Byte 50 of copy A lies in the data, 42 bytes past the head, and changes from 0x42 to 0, so
    // the check word no longer fits.
    sim->smbus.eepromWrite(0x10D8 + 50, &junk, 1);
    ASSERT_EQ(BackupManager::readRegionEeprom(1), kRegionOk);
    EXPECT_EQ(b[599], 0x42);
    std::uint8_t raw[8];
    ASSERT_TRUE(sim->sram.peek(0x4200, raw, 8));
    EXPECT_EQ(raw[4], 0x31); // the identifier, least significant byte first
    EXPECT_EQ(raw[7], 0x5A);

    // Another game's identifier is refused.
    BackupManager::setGameId("XXXX");
    RegionSetupInfo other;
    other.size = 100;
    other.buffer = a;
    other.duplicate = 0;
    ASSERT_EQ(BackupManager::setupRegionBuSram(0, other), kRegionOk);
    EXPECT_EQ(BackupManager::readRegionBuSram(0), kRegionId);
}

TEST_F(ArcadeTest, RegionOverflowIsAProgrammingError)
{
    ArcadeManager::initialize({false});
    BackupManager::initialize(0, 1, 1);
    static std::uint8_t big[0x3C000];
    RegionSetupInfo info;
    // With the 8-byte head and rounding to 512, this asks for a record of 0x3C200 bytes.
    info.size = sizeof(big);
    info.buffer = big;
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the simulated services run threads
    // The call has to end the process; returning an error code would fail the test.
    EXPECT_DEATH(BackupManager::setupRegionBuSram(0, info), "");
}

namespace {

// Hands out a reference, so that the test can set and advance the time which fakeClock reports to
// the budget.
std::uint64_t& fakeMs()
{
    static std::uint64_t value = 0;
    return value;
}
std::uint64_t fakeClock() { return fakeMs(); }

// The shutdown calls share one 90-second budget: with the master process absent
// its exit call waits a minute, and nothing after it may start another such wait.
TEST(ShutdownBudget, TheCapHoldsAcrossTheCalls)
{
    struct Case {
        const char* name;
        std::uint64_t firstCallMs;  // each attempt of the first call
        std::uint64_t otherCallsMs; // each attempt of the five after it
        int firstAttempts;
        int otherAttempts; // per call
    };
    // The first call takes 60,000 ms once, or 20,000 ms four times for 80,000; a fifth try would
    // end at 100,000, past the budget. The five later calls get one attempt each in both cases.
    // When failures cost 1 ms, the limit is 101 attempts per call, 606 ms for all six.
    const Case cases[] = {
        {"master absent", 60000, 1, 1, 1},
        {"every call fails at once", 1, 1, 101, 101},
        {"master slow but in time", 20000, 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time is shared between cases, so it is set back before each budget is built.
        fakeMs() = 5000;
        pfarcade::ShutdownBudget budget(90000, fakeClock);
        int attempts[6] = {};
        for (int call = 0; call < 6; ++call) {
            budget.retry(
                [&] {
                    ++attempts[call];
                    // Moving the clock inside the attempt stands for a call that blocks that long,
                    // so the test needs no real waiting.
                    fakeMs() += call == 0 ? c.firstCallMs : c.otherCallsMs;
                    return -1; // fails, but not for want of initialisation
                },
                -2);
        }
        EXPECT_EQ(attempts[0], c.firstAttempts);
        for (int call = 1; call < 6; ++call)
            EXPECT_EQ(attempts[call], c.otherAttempts) << call;
        EXPECT_LE(budget.elapsedMs(), 90000u);
    }
    // Success and "not initialised" end a call at once.
    pfarcade::ShutdownBudget budget(90000, fakeClock);
    // Two calls with one attempt each make 2; a retry of either would raise the total.
    int tries = 0;
    budget.retry([&] { return ++tries, 0; }, -2);
    budget.retry([&] { return ++tries, -2; }, -2);
    EXPECT_EQ(tries, 2);
}

} // namespace
