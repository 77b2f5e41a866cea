// Firmware files and updates of the unit and the LED board against the simulated reader.
#include "ReaderRig.h"

#include <chrono>

namespace {

std::string fixture(const char* name) { return std::string(MS_SOURCE_DIR) + "/PlumaReader/tests/data/" + name; }

// The file's lines as the device must receive them.
std::vector<std::string> fileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(rig::readFile(path));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

class Firmware : public rig::PortRig {
protected:
    void SetUp() override
    {
        PortRig::SetUp();
        makeDriver();
    }
    int update() { return rig::runUntilDone([this] { return driver->firmwareStep(); }); }
    int ledUpdate() { return rig::runUntilDone([this] { return driver->ledFirmwareStep(); }); }
};

} // namespace

TEST_F(Firmware, HexFilesThatLoadAndThatDoNot)
{
    struct Case {
        const char* file;
        bool loads;
    };
    const Case cases[] = {
        {"unit_valid.hex", true},     {"unit_badsum.hex", false}, {"unit_longline.hex", false},
        {"unit_toomany.hex", false},  {"unit_short.hex", false},  {"missing.hex", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driver->loadHexFile(fixture(c.file), false, false), c.loads) << c.file;
    ASSERT_TRUE(driver->loadHexFile(fixture("unit_valid.hex"), false, false));
    EXPECT_EQ(driver->fileHardwareVersion(), "QX47-HW-2");
    EXPECT_EQ(driver->fileFirmwareVersion(), "QX47 FW V1.20");
    EXPECT_EQ(driver->recordCount(), 11u);
    ASSERT_TRUE(driver->loadHexFile(fixture("led/615_30927_1_01.hex"), false, true));
    EXPECT_EQ(driver->ledFileVersion(), 0x11);
}

TEST_F(Firmware, NothingLoadedIsAFailureNotDone)
{
    EXPECT_EQ(update(), 2);
    EXPECT_EQ(reader->count(0x60), 0u);
}

TEST_F(Firmware, AUnitThatIsUpToDateIsNotUpdated)
{
    reader->setVersions("QX47 FW V1.20", "QX47-HW-2");
    ASSERT_TRUE(driver->loadHexFile(fixture("unit_valid.hex"), false, false));
    EXPECT_EQ(update(), 1);
    EXPECT_NE(log().find("## Firmware is up to date! ##\n"), std::string::npos);
    EXPECT_EQ(reader->count(0x60), 0u);
    EXPECT_EQ(reader->count(0x61), 0u);
}

TEST_F(Firmware, AnOlderUnitGetsEveryRecord)
{
    reader->setVersions("QX47 FW V1.10", "QX47-HW-2");
    ASSERT_TRUE(driver->loadHexFile(fixture("unit_valid.hex"), false, false));
    EXPECT_EQ(update(), 1);
    EXPECT_EQ(reader->seen().unitRecords, fileLines(fixture("unit_valid.hex")));
    EXPECT_EQ(reader->count(0x60), 1u);
}

TEST_F(Firmware, ARefusedRecordFailsTheUpdate)
{
    reader->setVersions("QX47 FW V1.10", "QX47-HW-2");
    reader->refuseRecord(4, 1);
    ASSERT_TRUE(driver->loadHexFile(fixture("unit_valid.hex"), false, false));
    EXPECT_EQ(update(), 2);
    EXPECT_EQ(reader->seen().unitRecords.size(), 4u);
    EXPECT_FALSE(driver->enabled());
    EXPECT_EQ(driver->firmwareStep(), 2); // it stays failed
}

TEST_F(Firmware, ASilentUnitFailsTheUpdate)
{
    reader->silence(1000);
    ASSERT_TRUE(driver->loadHexFile(fixture("unit_valid.hex"), false, false));
    EXPECT_EQ(update(), 2);
    EXPECT_NE(log().find("INSTANCE CLEAR1\n"), std::string::npos);
}

TEST_F(Firmware, TheLedBoardIsUpdatedAndGivenTimeAfterTheLastRecord)
{
    reader->setLedBoard(true, "LED-SIM", 0x10);
    ASSERT_TRUE(driver->loadHexFile(fixture("led/615_30927_1_01.hex"), false, true));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ledUpdate(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_EQ(reader->seen().ledRecords, fileLines(fixture("led/615_30927_1_01.hex")));
    EXPECT_TRUE(reader->seen().ledBootMode);
    EXPECT_EQ(driver->ledVersion(), 0x11);

    // Now up to date: nothing is sent.
    const std::size_t frames = reader->seen().frames.size();
    ASSERT_TRUE(driver->bindPort(rig::kPort));
    reader->setLedBoard(true, "LED-SIM", 0x11);
    EXPECT_EQ(ledUpdate(), 1);
    EXPECT_EQ(reader->count(0xF3), 5u);
    EXPECT_EQ(reader->seen().frames.size(), frames + 2); // board check and information only
}

TEST_F(Firmware, BootModeBeforeAnyCommandGoesStraightToTheRecords)
{
    ASSERT_TRUE(driver->loadHexFile(fixture("led/615_30927_1_01.hex"), true, true));
    EXPECT_EQ(ledUpdate(), 1);
    EXPECT_EQ(reader->count(0xF5), 0u);
    EXPECT_EQ(reader->count(0xF0), 0u);
    EXPECT_EQ(reader->count(0xF4), 0u);
    EXPECT_EQ(reader->seen().ledRecords.size(), 5u);
}

TEST_F(Firmware, ARefusedLedRecordFailsTheUpdate)
{
    reader->refuseRecord(2, 1);
    ASSERT_TRUE(driver->loadHexFile(fixture("led/615_30927_1_01.hex"), false, true));
    EXPECT_EQ(ledUpdate(), 2);
    EXPECT_EQ(reader->seen().ledRecords.size(), 2u);
}
