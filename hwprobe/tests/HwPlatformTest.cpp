// The tool over the real platform library and a simulated arcade PC: region, board type, switches, SRAM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HwTool.h"
#include "PlatformServer.h"
#include "pfdrivers/SimPlatform.h"
#include "platform/PfBackup.h"
#include "platform/PfEeprom.h"
#include "platform/PfPlatform.h"
#include "platform/PfSram.h"

using namespace hwprobe;

namespace {

class HwOnSimulatedPc : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hwprobe-test-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("MS_IPC_NAMESPACE", ("hwprobe" + std::to_string(getpid())).c_str(), 1);
        pfPlatformReset();
        sim = std::make_unique<pfsim::SimPlatform>(folder, 1); // OSPREY_RICOH
    }
    void TearDown() override
    {
        pfPlatformReset();
        sim.reset();
        std::filesystem::remove_all(folder);
    }

    // Writes the platform's system record with the region code at byte 12.
    void writeRegion(std::uint8_t region)
    {
        ASSERT_EQ(pfEepromInit(nullptr), 0);
        ASSERT_EQ(pfSramInit(), 0);
        ASSERT_EQ(pfBackupInit(), 0);
        const PfBackupRecord* pair = pfSysGetBackupRecord(0);
        ASSERT_NE(pair, nullptr);
        std::vector<std::uint8_t> image(pair->size, 0);
        ASSERT_EQ(pfSysGetDefaultRecord(0, image.data()), 0);
        image[12] = region;
        ASSERT_EQ(pfBackupRecordWriteDup(pair, image.data()), 0);
        pfBackupExit();
        pfSramExit();
        pfEepromExit();
    }

    std::pair<int, std::string> run(const std::string& ini, bool toMaster = false)
    {
        std::string path = folder + "/req.ini";
        std::ofstream(path) << ini;
        HwProbes probes(folder);
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        HwTool tool(platformLibrary(), probes, out);
        std::string arg0 = "hwprobe";
        std::string send = "-s";
        char* argv[] = {arg0.data(), toMaster ? send.data() : path.data(), path.data()};
        int code = tool.run(toMaster ? 3 : 2, argv);
        std::fclose(out);
        std::string text(buffer, size);
        std::free(buffer);
        return {code, text.substr(text.find('\n', 1) + 1)};
    }

    std::string folder;
    std::unique_ptr<pfsim::SimPlatform> sim;
};

} // namespace

TEST_F(HwOnSimulatedPc, ChecksBoardSwitchesAndSram)
{
    writeRegion(1);
    // DIP switches closed: bit 3 (vertical) and resolution index 4 (1280 x 720).
    sim->smbus.setPins(std::uint8_t(~0x48), 0xFF);
    auto ok = run("[System]\nboard-type=OSPREY_RICOH\n[Hardware]\nresolution=1280x720\nvertical=YES\nsram-size=1\n");
    EXPECT_EQ(ok.first, 0) << ok.second;
    EXPECT_EQ(ok.second, "");
    auto board = run("[System]\nboard-type=KESTREL_NEC\n");
    EXPECT_EQ(board.first, 1);
    EXPECT_EQ(board.second, "0901,Wrong Platform\n");
    auto flat = run("[Hardware]\nvertical=NO\n");
    EXPECT_EQ(flat.second, "0911,Wrong Horizontal / Vertical Setting\n");
}

TEST_F(HwOnSimulatedPc, BlankSystemRecordIsAMismatchOfItsOwn)
{
    auto r = run("[Hardware]\nsram-size=1\n");
    EXPECT_EQ(r.first, 1);
    EXPECT_EQ(r.second, "0900,Platform Information Not Readable\n");
}

TEST_F(HwOnSimulatedPc, SendsTheMismatchToTheSimulatedMaster)
{
    auto started = pfsim::PlatformServer::startOnFreePorts();
    ASSERT_NE(started, nullptr);
    pfsim::PlatformServer& server = *started;
    setenv("MS_PCP_PORT_OFFSET", std::to_string(server.portOffset()).c_str(), 1);
    writeRegion(1);
    auto r = run("[System]\nboard-type=KESTREL_NEC\n", true);
    EXPECT_EQ(r.first, 1);
    std::string log;
    for (const std::string& line : server.requests(pfsim::Service::Master))
        log += line + "\n";
    EXPECT_NE(log.find("vzmaster.foreground.next"), std::string::npos) << log;
    EXPECT_NE(log.find("vzmaster.foreground.next=1&size=26"), std::string::npos) << log;
    std::vector<std::uint8_t> text = server.lastBinary(pfsim::Service::Master);
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("ERROR 0901\nWrong Platform", 26));
    server.stop();
    unsetenv("MS_PCP_PORT_OFFSET");
}

TEST_F(HwOnSimulatedPc, AsksTheSimulatedInstallerForStorageSizes)
{
    auto started = pfsim::PlatformServer::startOnFreePorts();
    ASSERT_NE(started, nullptr);
    pfsim::PlatformServer& server = *started;
    setenv("MS_PCP_PORT_OFFSET", std::to_string(server.portOffset()).c_str(), 1);
    writeRegion(1);
    // The simulated installer reports 512 MiB of app_data and 256 MiB in each patch area.
    EXPECT_EQ(run("[Hardware]\nappdata-size=512\npatch-size=256\n").first, 0);
    EXPECT_EQ(run("[Hardware]\nappdata-size=513\n").second, "0909,Not Enough Storage Device\n");
    EXPECT_EQ(run("[Hardware]\npatch-size=257\n").second, "0083,Storage Device Not Acceptable\n");
    server.stop();
    unsetenv("MS_PCP_PORT_OFFSET");
}
