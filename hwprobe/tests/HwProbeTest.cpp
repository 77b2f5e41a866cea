// The hardware tool against fixture machine trees and a scripted platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "HwTool.h"

namespace fs = std::filesystem;
using namespace hwprobe;

namespace {

class FakePlatform final : public HwPlatform {
public:
    int board = 0;
    int boardRc = 0;
    int recordRc = 0;
    std::uint8_t region = 1;
    std::uint8_t dip = 0;
    int dipRc = 0;
    HwStorageSizes spd;
    std::uint64_t sram = 0;
    int sramInitRc = 0;
    int masterNext = -1;
    std::string masterText;
    std::u16string masterWide;
    std::vector<std::string> calls;

    int socketsStartup(std::uint16_t* version) override
    {
        *version = 0x0202;
        return 0;
    }
    void socketsCleanup() override { note("socketsCleanup", 0); }
    int sramInit() override { return note("sramInit", sramInitRc); }
    int sramExit() override { return note("sramExit", 0); }
    int installInit() override { return note("installInit", 0); }
    int installExit() override { return note("installExit", 0); }
    int eepromInit() override { return note("eepromInit", 0); }
    int eepromExit() override { return note("eepromExit", 0); }
    int backupInit() override { return note("backupInit", 0); }
    int backupExit() override { return note("backupExit", 0); }
    int dipswInit() override { return note("dipswInit", 0); }
    int dipswExit() override { return note("dipswExit", 0); }
    int masterInit() override { return note("masterInit", 0); }
    int masterExitA(int next, const char* text) override
    {
        masterNext = next;
        masterText = text ? text : "";
        return note("masterExitA", 0);
    }
    int masterExitW(int next, const char16_t* text) override
    {
        masterNext = next;
        masterWide = text;
        return note("masterExitW", 0);
    }
    int boardType(int* type) override
    {
        *type = board;
        return boardRc;
    }
    int readSystemRecord(std::uint8_t record[32]) override
    {
        record[12] = region;
        return recordRc;
    }
    int dipsw(std::uint8_t* value) override
    {
        *value = dip;
        return dipRc;
    }
    int installGetSpd(HwStorageSizes* sizes) override
    {
        *sizes = spd;
        return 0;
    }
    int sramSize(std::uint64_t* bytes) override
    {
        *bytes = sram;
        return 0;
    }

private:
    int note(const char* name, int rc)
    {
        calls.emplace_back(name);
        return rc;
    }
};

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A machine with 980 MiB, one display adapter 10DE:0DE1, one HD-audio codec
// 10EC:0887, one PCI bridge 8086:2918, two USB devices 0B9A:0001 and one 04B4:6572.
struct Machine {
    fs::path root;
    Machine()
    {
        root = fs::path(MS_BINARY_DIR) / "hwprobe_fixture" / std::to_string(::getpid());
        fs::remove_all(root);
        auto pci = root / "sys/bus/pci/devices";
        writeFile(pci / "0000:01:00.0/vendor", "0x10de\n");
        writeFile(pci / "0000:01:00.0/device", "0x0de1\n");
        writeFile(pci / "0000:01:00.0/class", "0x030000\n");
        writeFile(pci / "0000:00:1f.0/vendor", "0x8086\n");
        writeFile(pci / "0000:00:1f.0/device", "0x2918\n");
        writeFile(pci / "0000:00:1f.0/class", "0x060100\n");
        writeFile(root / "sys/bus/hdaudio/devices/hdaudioC0D0/vendor_id", "0x10ec0887\n");
        writeFile(root / "sys/bus/hdaudio/devices/hdaudioC0D0/subsystem_id", "0x1458a002\n");
        writeFile(root / "sys/bus/usb/devices/1-1/idVendor", "0b9a\n");
        writeFile(root / "sys/bus/usb/devices/1-1/idProduct", "0001\n");
        writeFile(root / "sys/bus/usb/devices/1-2/idVendor", "0b9a\n");
        writeFile(root / "sys/bus/usb/devices/1-2/idProduct", "0001\n");
        writeFile(root / "sys/bus/usb/devices/2-1/idVendor", "04b4\n");
        writeFile(root / "sys/bus/usb/devices/2-1/idProduct", "6572\n");
        writeFile(root / "proc/meminfo", "MemTotal:        1003520 kB\nMemFree:  1 kB\n");
        writeFile(root / "System/SystemVersion.txt", "20110921");
    }
    ~Machine() { fs::remove_all(root); }
    std::string ini(const std::string& text) const
    {
        fs::path p = root / "req.ini";
        writeFile(p, text);
        return p.string();
    }
};

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun runTool(FakePlatform& platform, const Machine& machine, std::vector<std::string> args)
{
    HwProbes probes(machine.root.string());
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    char* errBuffer = nullptr;
    std::size_t errSize = 0;
    std::FILE* err = open_memstream(&errBuffer, &errSize);
    HwTool tool(platform, probes, out, err);
    std::vector<char*> argv;
    args.insert(args.begin(), "hwprobe");
    for (std::string& a : args)
        argv.push_back(a.data());
    int code = tool.run(int(argv.size()), argv.data());
    std::fclose(out);
    std::fclose(err);
    std::string text(buffer, size);
    std::free(buffer);
    std::string errText(errBuffer, errSize);
    std::free(errBuffer);
    // Drop the banner line, whose build stamp varies.
    std::size_t banner = text.find('\n', 1);
    return {code, banner == std::string::npos ? text : text.substr(banner + 1), errText};
}

} // namespace

TEST(HwProbes, ParsesDeviceIdentifiers)
{
    HwDeviceIds ids;
    parseDeviceIds("PCI\\VEN_10DE&DEV_0DE1&SUBSYS_00000000", false, &ids);
    EXPECT_STREQ(ids.vendor, "10DE");
    EXPECT_STREQ(ids.device, "0DE1");
    EXPECT_STREQ(ids.subsystem, "00000000");
    // No "DEV_": the device id starts four characters behind the first '_'.
    parseDeviceIds("X_123456789", false, &ids);
    EXPECT_STREQ(ids.vendor, "");
    EXPECT_STREQ(ids.device, "4567"); // starts four characters from the first "_"
    parseDeviceIds("USB\\VID_0B9A&PID_0001", true, &ids);
    EXPECT_STREQ(ids.vendor, "0B9A");
    EXPECT_STREQ(ids.device, "0001");
}

TEST(HwProbes, VersionFileAndSearches)
{
    Machine m;
    HwProbes probes(m.root.string());
    std::uint32_t version = 0;
    ASSERT_EQ(probes.getOsVersion(&version), 0);
    EXPECT_EQ(version, (2011u << 16) | (9u << 8) | 21u);
    std::uint32_t count = 0;
    EXPECT_EQ(probes.getSearchDevInfo(&count, 2, 1, 1), -3);
    EXPECT_EQ(probes.getSearchDevInfo(&count, 0, 0x0B9A, 0x0001), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(probes.pciPresent(0x8086, 0x2918));
    EXPECT_FALSE(probes.pciPresent(0x8086, 0x2919));

    // A short version file is unreadable, and read again at the next call.
    writeFile(m.root / "System/SystemVersion.txt", "2011092");
    HwProbes fresh(m.root.string());
    EXPECT_EQ(fresh.getOsVersion(&version), -3);
    writeFile(m.root / "System/SystemVersion.txt", "20120101");
    EXPECT_EQ(fresh.getOsVersion(&version), 0);
    EXPECT_EQ(version >> 16, 2012u);
    EXPECT_EQ(fresh.pfPlatformGetOsVersion(&version), 0);
    EXPECT_EQ(version >> 16, 2012u);
}

// Devices of every class by identifier prefix, counted from 0, cut to the caller's sizes.
TEST(HwProbes, DevInfoByIdentifierPrefix)
{
    Machine m;
    HwProbes probes(m.root.string());
    char id[64], text[64];
    ASSERT_EQ(probes.pfPlatformGetDevInfo(id, "HDAUDIO", sizeof id, HwProbes::kDeviceDescription, text, sizeof text, 0), 0);
    EXPECT_STREQ(id, "HDAUDIO\\FUNC_01&VEN_10EC&DEV_0887&SUBSYS_1458A002");
    EXPECT_STREQ(text, "High Definition Audio Device");
    EXPECT_EQ(probes.getDevInfo(id, "HDAUDIO", sizeof id, HwProbes::kDeviceDescription, text, sizeof text, 1), 1);
    ASSERT_EQ(probes.getDevInfo(id, "USB\\VID_0B9A", 9, HwProbes::kDeviceDescription, text, sizeof text, 1), 0);
    EXPECT_STREQ(id, "USB\\VID_");
    EXPECT_EQ(probes.getDevInfo(id, "USB\\VID_0B9A", sizeof id, HwProbes::kDeviceDescription, text, sizeof text, 2), 1);
    EXPECT_EQ(probes.getDevInfo(id, "PCI", sizeof id, 1, text, sizeof text, 0), -3);
    HwDeviceInfo sound;
    ASSERT_EQ(probes.getSoundInfo(&sound, 0), 0);
    EXPECT_STREQ(sound.name, "High Definition Audio Device");
    EXPECT_STREQ(sound.ids.vendor, "10EC");
    EXPECT_STREQ(sound.ids.device, "0887");
    EXPECT_EQ(probes.getSoundInfo(&sound, 1), 1);
    EXPECT_STREQ(sound.name, "");
}

TEST(HwProbes, UsbServiceStates)
{
    Machine m;
    HwProbes probes(m.root.string());
    std::uint32_t count = 0;
    EXPECT_EQ(probes.asyncReqUsbDeviceCount(1, 1), -4);
    EXPECT_EQ(probes.asyncOpen(), 0);
    EXPECT_EQ(probes.asyncOpen(), -5);
    EXPECT_EQ(probes.asyncResUsbDeviceCount(&count, 0), -6);
    EXPECT_EQ(probes.asyncReqUsbDeviceCount(0x04B4, 0x6572), 0);
    EXPECT_EQ(probes.asyncReqUsbDeviceCount(0x04B4, 0x6572), -7);
    EXPECT_EQ(probes.asyncResUsbDeviceCount(&count, 1000), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(probes.asyncClose(), 0);
    EXPECT_EQ(probes.getUsbDeviceCount(0x0B9A, 0x0001), 2);
}

TEST(HwTool, RequirementTable)
{
    struct Case {
        const char* ini;
        int code;
        const char* line;
    } cases[] = {
        {"[Hardware]\nmem-size=1024\n", 0, ""},                    // 980 >= 972
        {"[Hardware]\nmem-size=1032 ; MiB\n", 0, ""},           // 980 >= 980
        {"[Hardware]\nmem-size=1033\n", 1, "0907,Not Enough System Memory\n"}, // 980 < 981
        {"[System]\nboard-type=osprey_ricoh | KESTREL_NEC\n", 0, ""},
        {"[System]\nboard-type=OSPREY_RICOH\n", 1, "0901,Wrong Platform\n"},
        {"[OS]\nOSVersion=2011.09.21\n", 0, ""},
        {"[OS]\nOSVersion=0000.00.00\n", 0, ""},
        {"[OS]\nOSVersion=2011.09.22\n", 1, "0902,Wrong System Program\n"},
        {"[Hardware]\ngraphic-device=1002:9442|10de:0de1\n", 0, ""},
        {"[Hardware]\ngraphic-device=10D:0DE1\n", 1, "0905,Graphic Function Not Found\n"},
        {"[Hardware]\nsound-device=10EC:0887\n", 0, ""},
        {"[Hardware]\nsound-device=10EC:0888\n", 1, "0906,Sound Function Not Found\n"},
        {"[Hardware]\nsram-size=2048\n", 0, ""},
        {"[Hardware]\nsram-size=2049\n", 1, "0908,Not Enough SRAM\n"},
        {"[Hardware]\nappdata-size=100\npatch-size=50\n", 0, ""},
        {"[Hardware]\nappdata-size=101\n", 1, "0909,Not Enough Storage Device\n"},
        {"[Hardware]\npatch-size=51\n", 1, "0083,Storage Device Not Acceptable\n"},
        {"[Hardware]\nresolution=1280x720|1920X1080\n", 0, ""},
        {"[Hardware]\nresolution=1024x768\n", 1, "0910,Wrong Resolution Setting\n"},
        {"[Hardware]\nvertical=yes\n", 0, ""},
        {"[Hardware]\nvertical=NO\n", 1, "0911,Wrong Horizontal / Vertical Setting\n"},
        {"[Hardware]\nother-pci-device=8086:2918\n", 0, ""},
        {"[Hardware]\nother-pci-device=8086:291\n", 1, "0950,PCI Device Not Found\n"},
        {"[Hardware]\nusb-device3=04B4:6572\n", 0, ""},
        {"[Hardware]\nusb-device3=0B9A:0001\n", 1, "0953,USB Device Not Found\n"},
        {"[Hardware]\nusb-device2=0B9A:0001\nnum-of-usb-device2=2\n", 0, ""},
        {"[Hardware]\nusb-device5=1234:5678\n", 1, "0955,USB Device Not Found\n"},
        {"[Hardware]\nmem-size=\n", 1, "0907,Not Enough System Memory\n"},
        {"[Hardware]\nunknown=1\n", 0, ""},
    };
    Machine m;
    for (const Case& c : cases) {
        FakePlatform p;
        p.sram = 2048 * 1024;
        p.spd.appData = 100ull << 20;
        p.spd.patch0 = 60ull << 20;
        p.spd.patch1 = 50ull << 20;
        p.dip = (4 << 4) | 0x08; // 1280 x 720, vertical
        ToolRun r = runTool(p, m, {m.ini(c.ini)});
        EXPECT_EQ(r.code, c.code) << c.ini;
        EXPECT_EQ(r.out, c.line) << c.ini;
    }
}

TEST(HwTool, RegistryValuesJoinDeviceKeysAndUnknownBoardsFail)
{
    Machine m;
    writeFile(m.root / "registry/SOFTWARE/ORBEK/AVIARY/HWPROBE/KESTREL1/graphic-device", "10DE:0DE1 ; model\n");
    std::string ini = m.ini("[Hardware]\ngraphic-device=1002:9442\n");
    FakePlatform p;
    EXPECT_EQ(runTool(p, m, {ini}).code, 0);
    p.board = 1; // another model's key holds nothing
    EXPECT_EQ(runTool(p, m, {ini}).code, 1);
    p.board = 4;
    EXPECT_EQ(runTool(p, m, {m.ini("[Hardware]\nsound-device=10EC:0887\n")}).out,
              "0906,Sound Function Not Found\n");
}

TEST(HwTool, CommandLine)
{
    Machine m;
    std::string ini = m.ini("[Hardware]\nmem-size=1024\n");
    FakePlatform p;
    ToolRun help = runTool(p, m, {"-h", ini});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("\nUSAGE:\n\thwprobe [Option] [FilePath]\n\n", 0), 0u);
    EXPECT_NE(help.out.find("\t> hwprobe -s \"C:\\file.ini\"\t... Send to vzboot a error message.\n"), std::string::npos);
    EXPECT_TRUE(p.calls.empty());

    ToolRun missing = runTool(p, m, {"-h", (m.root / "none.ini").string()});
    EXPECT_EQ(missing.code, -1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "hwprobe: " + (m.root / "none.ini").string() + ": No such file or directory\n");
    EXPECT_EQ(help.err, "");

    ToolRun noPath = runTool(p, m, {"-x"});
    EXPECT_EQ(noPath.code, -1);
    EXPECT_EQ(noPath.out.rfind("\nUSAGE:\n", 0), 0u);

    FakePlatform broken;
    broken.sramInitRc = -6;
    ToolRun failedStart = runTool(broken, m, {ini});
    EXPECT_EQ(failedStart.code, 1);
    EXPECT_EQ(failedStart.out, "");
    EXPECT_NE(failedStart.err.find("the platform's services did not start: pfSramInit returned -6"), std::string::npos)
        << failedStart.err;
    EXPECT_EQ(broken.calls, (std::vector<std::string>{"sramInit", "socketsCleanup"}));
}

// With every key absent every requirement is met, so a file that is no requirements file
// must fail on its own, before the platform is touched.
TEST(HwTool, AFileThatIsNoRequirementsFileFails)
{
    Machine m;
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* err;
    };
    const Case cases[] = {
        {"garbage", "qwerty\n\x01\x02 zz\n", 1, "has no [System], [OS] or [Hardware] section"},
        {"binary", std::string("[Hardware]\0\x7f", 13), 1, "is not a text file"},
        {"another ini", "[Display]\nmem-size=2048\n", 1, "has no [System], [OS] or [Hardware] section"},
        {"no requirement in its sections", "[hardware]\r\nfoo=1\r\n", 0, "\"foo\" in [hardware] is no requirement"},
    };
    for (const Case& c : cases) {
        FakePlatform p;
        ToolRun r = runTool(p, m, {m.ini(c.text)});
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(p.calls.empty(), c.code != 0) << c.name;
    }
}

// Neither a folder nor a FIFO is opened as a file: both are refused as no requirements
// file, before the platform is touched (a FIFO without a writer must not block the tool).
TEST(HwTool, APathThatIsNoRegularFileFails)
{
    Machine m;
    fs::create_directories(m.root / "folder.ini");
    const fs::path fifo = m.root / "fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& path : {m.root / "folder.ini", fifo}) {
        FakePlatform p;
        ToolRun r = runTool(p, m, {"-s", path.string()});
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_EQ(r.out, "") << path;
        EXPECT_EQ(r.err, "hwprobe: " + path.string() + " is not a regular file: not a requirements file\n");
        EXPECT_TRUE(p.calls.empty()) << path;
    }
}

// A file above 1 MiB is refused from its size, before a byte of it is read: a sparse 3 GB
// file takes no disk and no time. 1 MiB itself is still read.
TEST(HwTool, AFileAboveOneMebibyteFails)
{
    Machine m;
    const fs::path huge = m.root / "huge.ini";
    std::ofstream(huge) << "[Hardware]\n";
    ASSERT_EQ(truncate(huge.c_str(), off_t(3) << 30), 0);
    FakePlatform p;
    ToolRun r = runTool(p, m, {"-s", huge.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "hwprobe: " + huge.string() + " is larger than 1 MiB: not a requirements file\n");
    EXPECT_TRUE(p.calls.empty());

    const fs::path limit = m.root / "limit.ini";
    std::string text = "[Hardware]\n";
    text.resize(std::size_t(1) << 20, ' ');
    std::ofstream(limit) << text;
    FakePlatform q;
    r = runTool(q, m, {"-s", limit.string()});
    EXPECT_EQ(r.err.find("larger than 1 MiB"), std::string::npos) << r.err;
}

// A number that cannot be read makes its requirement not met, with the key's code.
TEST(HwTool, UnreadableNumbersAreNotMet)
{
    const struct {
        const char* ini;
        const char* line;
    } cases[] = {
        {"[Hardware]\nmem-size=lots\n", "0907,Not Enough System Memory\n"},
        {"[Hardware]\nmem-size=0x10000\n", "0907,Not Enough System Memory\n"},
        {"[Hardware]\nmem-size=1MB\n", "0907,Not Enough System Memory\n"},
        {"[Hardware]\nmem-size=-1\n", "0907,Not Enough System Memory\n"},
        {"[Hardware]\nsram-size=big\n", "0908,Not Enough SRAM\n"},
        {"[Hardware]\nsram-size=18446744073709551616\n", "0908,Not Enough SRAM\n"}, // 2^64
        {"[Hardware]\nappdata-size=1e2\n", "0909,Not Enough Storage Device\n"},
        {"[Hardware]\npatch-size=+1\n", "0083,Storage Device Not Acceptable\n"},
        {"[Hardware]\nresolution=axb\n", "0910,Wrong Resolution Setting\n"},
        {"[Hardware]\nresolution=4294967296x0\n", "0910,Wrong Resolution Setting\n"},
        {"[Hardware]\nusb-device1=0B9A:0001\nnum-of-usb-device1=2abc\n", "0951,USB Device Not Found\n"},
        {"[Hardware]\nusb-device1=0B9A:0001\nnum-of-usb-device1=4294967298\n", "0951,USB Device Not Found\n"},
    };
    Machine m;
    for (const auto& c : cases) {
        FakePlatform p;
        p.sram = 0; // every readable size would be met by a smaller machine than this
        p.dip = 0;  // "UNIQUE" (0 x 0): what a misread "axb" came to
        ToolRun r = runTool(p, m, {m.ini(c.ini)});
        EXPECT_EQ(r.code, 1) << c.ini;
        EXPECT_EQ(r.out, c.line) << c.ini;
    }
}

// A key that no check reads where it stands is named; it is no requirement, as an absent key.
TEST(HwTool, StrayKeysAreNamed)
{
    const struct {
        const char* ini;
        int code;
        const char* err;
    } cases[] = {
        {"[System]\nmem-size=99999999\n", 0, "\"mem-size\" is not read in [System] but in [Hardware]: it is not checked\n"},
        {"[Hardware]\nmem-sise=99999999\n", 0,
         "\"mem-sise\" in [Hardware] is no requirement the tool knows: it is not checked\n"},
        {"[OS]\nboard-type=OSPREY_RICOH\n[Hardware]\nmem-size=2048\n", 1,
         "\"board-type\" is not read in [OS] but in [System]: it is not checked\n"},
        {"[Hardware]\nusb-device=0B9A:0001\n", 0, "\"usb-device\" in [Hardware] is no requirement the tool knows"},
        {"[Hardware]\nusb-device10=0B9A:0001\n", 0, "\"usb-device10\" in [Hardware] is no requirement"},
        {"; ok\n[system]\nBOARD-TYPE = KESTREL_NEC ; the model\n[hardware]\nUSB-Device2=0B9A:0001\n"
         "num-of-usb-device2=2\n",
         0, ""},
    };
    Machine m;
    for (const auto& c : cases) {
        FakePlatform p;
        const std::string path = m.ini(c.ini);
        ToolRun r = runTool(p, m, {path});
        EXPECT_EQ(r.code, c.code) << c.ini;
        if (*c.err) {
            EXPECT_EQ(r.err.rfind("hwprobe: " + path + ": ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.ini;
        }
    }
}

TEST(HwTool, SendsResultToMaster)
{
    Machine m;
    FakePlatform ok;
    EXPECT_EQ(runTool(ok, m, {"-s", m.ini("[Hardware]\nmem-size=1024\n")}).code, 0);
    EXPECT_EQ(ok.masterNext, 0);
    EXPECT_EQ(ok.calls.back(), "socketsCleanup");

    FakePlatform short1;
    runTool(short1, m, {"-s", m.ini("[Hardware]\nmem-size=2048\n")});
    EXPECT_EQ(short1.masterNext, 1);
    EXPECT_EQ(short1.masterText, "ERROR 0907\nNot Enough System Memory");

    FakePlatform short8;
    short8.region = 8;
    runTool(short8, m, {"-s", m.ini("[Hardware]\nmem-size=2048\n")});
    EXPECT_EQ(short8.masterWide, u"?? 0907\n系?内存不足");

    // Without "-s" nothing reaches the master process.
    FakePlatform quiet;
    runTool(quiet, m, {m.ini("[Hardware]\nmem-size=2048\n")});
    EXPECT_EQ(quiet.masterNext, -1);
}

TEST(HwTool, UnreadablePlatformIsAMismatch)
{
    Machine m;
    std::string ini = m.ini("[Hardware]\nmem-size=1024\n");
    FakePlatform noRegion;
    noRegion.recordRc = -20;
    ToolRun r = runTool(noRegion, m, {"-s", ini});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "0900,Platform Information Not Readable\n");
    EXPECT_EQ(noRegion.masterNext, 1);
    EXPECT_EQ(noRegion.masterText, "ERROR 0900\nPlatform Information Not Readable");

    FakePlatform noBoard;
    noBoard.boardRc = -3;
    EXPECT_EQ(runTool(noBoard, m, {"-s", ini}).code, 1);
    EXPECT_EQ(noBoard.masterNext, 1);
}
