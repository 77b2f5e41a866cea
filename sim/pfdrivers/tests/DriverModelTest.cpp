// The driver models on their own: SMBIOS dumps checked by dmidecode, EEPROM pages, expander registers, SRAM faults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "testing/Require.h"
#include "pfdrivers/SimPlatform.h"
#include "win32/DeviceIo.h"

namespace {

std::string tempFolder()
{
    char pattern[] = "/tmp/pfdrivers-XXXXXX";
    return mkdtemp(pattern);
}

std::string run(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[512];
    while (fgets(buf, sizeof(buf), p) != nullptr)
        out += buf;
    pclose(p);
    return out;
}

// One SMBus request through the driver (37-byte record).
std::uint8_t smbus(HANDLE h, std::uint8_t command, std::uint8_t address, std::uint8_t reg, std::uint8_t* data)
{
    std::uint8_t r[37] = {};
    r[1] = command;
    r[2] = address;
    r[3] = reg;
    r[5] = *data;
    DWORD n = 0;
    EXPECT_TRUE(DeviceIoControl(h, 0x9C402004u, r, 37, r, 37, &n, nullptr));
    *data = r[5];
    return r[0];
}

std::uint8_t block(HANDLE h, std::uint8_t command, std::uint16_t reg, std::uint8_t length, std::uint8_t* data)
{
    std::uint8_t r[39] = {};
    r[1] = command;
    r[2] = 0x57;
    r[4] = std::uint8_t(reg);
    r[5] = std::uint8_t(reg >> 8);
    r[6] = length;
    std::memcpy(r + 7, data, length);
    DWORD n = 0;
    EXPECT_TRUE(DeviceIoControl(h, 0x9C40200Cu, r, 39, r, 39, &n, nullptr));
    EXPECT_EQ(n, 39u);
    std::memcpy(data, r + 7, length);
    return r[0];
}

const char* kSmbusPath = "\\\\?\\root#vzsmbus#0000#{5c49e1fe-3fec-4b8d-a4b5-76be7025d842}";

} // namespace

TEST(SmbiosDump, DmidecodeReadsTheFixture)
{
    if (access("/usr/sbin/dmidecode", X_OK) != 0)
        MS_SKIP_UNLESS_REQUIRED("dmidecode not installed");
    pfsim::SmbiosContent c;
    c.manufacturer = "Advantech";
    c.oemStrings = {"PF", "1", "ZVM", "", "ZVK2"};
    const auto dump = pfsim::buildSmbiosDump(c);
    const std::string path = tempFolder() + "/dmi.bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(dump.data()), std::streamsize(dump.size()));

    const std::string system = run("/usr/sbin/dmidecode --from-dump " + path + " -t 1 2>&1");
    EXPECT_NE(system.find("Manufacturer: Advantech"), std::string::npos) << system;
    const std::string oem = run("/usr/sbin/dmidecode --from-dump " + path + " -t 11 2>&1");
    EXPECT_NE(oem.find("String 3: ZVM"), std::string::npos) << oem;
    EXPECT_NE(oem.find("String 4:  "), std::string::npos) << oem; // the empty one, stored as a blank
    EXPECT_NE(oem.find("String 5: ZVK2"), std::string::npos) << oem;
    const std::string bios = run("/usr/sbin/dmidecode --from-dump " + path + " -t 0 2>&1");
    EXPECT_NE(bios.find("Vendor: Simulated BIOS Co."), std::string::npos) << bios;
    EXPECT_EQ(bios.find("checksum"), std::string::npos) << bios; // no checksum complaints
    std::remove(path.c_str());
}

TEST(SmbusModel, EepromPageWritesWrapAndTheWriteCycleIsBusy)
{
    const std::string dir = tempFolder();
    pfsim::SmbusBus bus(dir + "/eeprom.bin");
    bus.attach();
    bus.setWriteCyclePolls(2);
    bus.setUntimedWriteCycle(true); // counted in polls however slowly they come
    HANDLE h = CreateFileA(kSmbusPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    std::uint8_t data[32];
    for (int i = 0; i < 32; ++i)
        data[i] = std::uint8_t(i);
    EXPECT_EQ(block(h, 8, 0x100E, 4, data), 0); // crosses the page end: wraps to 0x1000
    std::uint8_t poll = 0;
    EXPECT_EQ(smbus(h, 3, 0x57, 0, &poll), pfsim::SmbusBus::kStatusNack);
    std::uint8_t probe[2] = {};
    EXPECT_EQ(block(h, 9, 0x1000, 2, probe), pfsim::SmbusBus::kStatusNack); // still writing
    EXPECT_EQ(smbus(h, 3, 0x57, 0, &poll), pfsim::SmbusBus::kStatusNack);
    EXPECT_EQ(smbus(h, 3, 0x57, 0, &poll), 0);

    std::uint8_t image[16];
    ASSERT_TRUE(bus.eepromRead(0x1000, image, 16));
    EXPECT_EQ(image[14], 0);
    EXPECT_EQ(image[15], 1);
    EXPECT_EQ(image[0], 2);
    EXPECT_EQ(image[1], 3);
    EXPECT_EQ(image[2], 0xFF); // erased
    CloseHandle(h);
}

TEST(SmbusModel, ExpanderReadsPinsThroughPolarity)
{
    const std::string dir = tempFolder();
    pfsim::SmbusBus bus(dir + "/eeprom.bin");
    bus.attach();
    HANDLE h = CreateFileA(kSmbusPath, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    bus.setPins(0x0F, 0xF3);
    std::uint8_t v = 0;
    EXPECT_EQ(smbus(h, 5, 0x20, 0, &v), 0);
    EXPECT_EQ(v, 0x0F);
    v = 0xFF;
    EXPECT_EQ(smbus(h, 4, 0x20, 4, &v), 0); // invert port 0
    EXPECT_EQ(smbus(h, 5, 0x20, 0, &v), 0);
    EXPECT_EQ(v, 0xF0);
    EXPECT_EQ(smbus(h, 5, 0x21, 0, &v), pfsim::SmbusBus::kStatusNack); // nobody at 0x21
    CloseHandle(h);
}

TEST(SramModel, TornWriteKeepsThePrefixAndLosesPower)
{
    const std::string dir = tempFolder();
    pfsim::SramDevice sram(dir + "/sram.bin");
    sram.attach();
    HANDLE h = CreateFileA("\\\\.\\vzsram", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::uint8_t sector[1024];
    std::memset(sector, 0xAB, sizeof(sector));
    sram.faults().planWrite({pfsim::Fault::Kind::Torn, 0, 700});
    DWORD n = 0;
    EXPECT_EQ(SetFilePointer(h, 512, nullptr, FILE_BEGIN), 512u);
    EXPECT_FALSE(WriteFile(h, sector, 1024, &n, nullptr));
    EXPECT_EQ(n, 700u);
    std::uint8_t back[1024];
    EXPECT_FALSE(ReadFile(h, back, 512, &n, nullptr)); // no power
    sram.faults().restorePower();
    ASSERT_TRUE(sram.peek(512, back, 1024));
    EXPECT_EQ(back[699], 0xAB);
    EXPECT_EQ(back[700], 0x00);
    // Unaligned transfers are refused by the driver.
    EXPECT_EQ(SetFilePointer(h, 100, nullptr, FILE_BEGIN), 100u);
    EXPECT_FALSE(ReadFile(h, back, 512, &n, nullptr));
    CloseHandle(h);
    sram.detach();
    // The image survives in its file.
    pfsim::SramDevice again(dir + "/sram.bin");
    ASSERT_TRUE(again.peek(512, back, 1));
    EXPECT_EQ(back[0], 0xAB);
}
