// Platform identification from the simulated SMBIOS data, and the display-mode switch through the stand-in GPU libraries.
#include "SimFixture.h"

#include "../OemstringScan_c.h" // the window search and its bound

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using pftest::SimTest;

namespace {

std::string idText(std::uint32_t word)
{
    char s[5] = {};
    std::memcpy(s, &word, 4);
    return s;
}

struct BoardCase {
    const char* manufacturer;
    std::vector<std::string> oem;
    const char* id;
    std::uint32_t board;
};

class DisplayTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        log = folder + "/pfv.log";
        setenv("PFV_SIM_LOG", log.c_str(), 1);
        unsetenv("PFV_SIM_NVIDIA");
        unsetenv("PFV_SIM_AMD");
    }
    void TearDown() override
    {
        unsetenv("PFV_SIM_LOG");
        unsetenv("PFV_SIM_NVIDIA");
        unsetenv("PFV_SIM_AMD");
        SimTest::TearDown();
    }
    std::string calls()
    {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        std::remove(log.c_str());
        return s.str();
    }
    std::string log;
};

} // namespace

TEST_F(SimTest, BoardTypesFromTheOemStrings)
{
    const BoardCase cases[] = {
        {"NEC", {"PF", "1", "", "x", " "}, "ZVK", 0},
        {"NEC", {"PF", "1", "ZVK", "x", "ZVK2"}, "ZVK", 3},
        {"Supermicro", {"PF", "1", "ZVM"}, "ZVM", 1},
        {"Advantech", {"PF", "1", "ZVM"}, "ZVM", 2},
        {"Advantech", {"PF", "1", "OTHER"}, "ZVM", 2},
        {"NEC", {"PF", "1", "ZVK", "x", "NOPE"}, "ZVK", 4},
        {"Generic", {"PF", "1", "XYZ"}, "", 4},
        {"Generic", {"PF", "1", "ZVM"}, "ZVM", 4},
    };
    for (const BoardCase& c : cases) {
        pfPlatformReset();
        pfsim::SmbiosContent content;
        content.manufacturer = c.manufacturer;
        content.oemStrings = c.oem;
        sim->setBoard(content);
        std::uint32_t id = 0xFFFFFFFF;
        std::uint32_t board = 99;
        ASSERT_EQ(pfPlatformGetPlatformId(&id), PF_OK) << c.manufacturer;
        EXPECT_EQ(idText(id), c.id) << c.manufacturer << " " << c.oem[2];
        ASSERT_EQ(pfPlatformGetBoardType(&board), PF_OK);
        EXPECT_EQ(board, c.board) << c.manufacturer << " " << c.oem[2];
    }
    char text[32];
    EXPECT_EQ(pfOemstringGetOemstring(text, 5), PF_ERR_PARAM);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(pfOemstringGetManufacturer(text), PF_OK);
    EXPECT_STREQ(text, "Generic");
    EXPECT_EQ(pfPlatformGetBoardType(nullptr), PF_ERR_PARAM);
}

TEST_F(SimTest, NoPhysicalMemoryDriverIsRetriedLater)
{
    pfPlatformReset();
    sim->memory.detach();
    std::uint32_t id = 0;
    std::uint32_t board = 0;
    char text[32];
    EXPECT_EQ(pfOemstringGetManufacturer(text), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfPlatformGetPlatformId(&id), PF_ERR_NOT_INIT);
    EXPECT_EQ(pfPlatformGetBoardType(&board), PF_ERR_NOT_INIT);
    EXPECT_EQ(board, 4u);
    sim->memory.attach();
    EXPECT_EQ(pfPlatformGetBoardType(&board), PF_OK);
    EXPECT_EQ(board, 0u);
    const unsigned opens = sim->memory.opens();
    EXPECT_EQ(pfPlatformGetBoardType(&board), PF_OK); // served from memory now
    EXPECT_EQ(sim->memory.opens(), opens);
}

TEST_F(SimTest, LongStringsAreCutAndTheEntryPointIsFoundAnywhere)
{
    pfPlatformReset();
    pfsim::SmbiosContent content;
    content.manufacturer = std::string(40, 'M');
    sim->setBoard(content);
    char text[32];
    ASSERT_EQ(pfOemstringGetManufacturer(text), PF_OK);
    EXPECT_EQ(std::strlen(text), 31u);
}

// An anchor whose entry would run past the end of a window is not read there: the
// next window, which overlaps by more than an entry, finds it whole.
TEST(OemstringScan, AnchorNearTheEndOfAWindowIsLeftToTheNext)
{
    constexpr std::size_t kSize = 0x8010;
    const std::uint8_t entry[12] = {'_', 'D', 'M', 'I', '_', 0x5A, 0x34, 0x12, 0x78, 0x56, 0x0F, 0x00};
    for (std::size_t at : {kSize - 12, kSize - 11, kSize - 5}) {
        SCOPED_TRACE(at);
        std::vector<std::uint8_t> window(kSize, 0);
        std::memcpy(window.data() + at, entry, std::min<std::size_t>(12, kSize - at));
        // An exact-size copy: a read past the end reads past the allocation.
        std::uint32_t table = 0;
        std::uint16_t length = 0;
        const bool found = pfplatform::findDmiEntry(window.data(), window.size(), &table, &length);
        EXPECT_EQ(found, at + 12 <= kSize);
        if (found) {
            EXPECT_EQ(table, 0x000F5678u);
            EXPECT_EQ(length, 0x1234);
        }
    }
}

TEST_F(DisplayTest, NvidiaModelUsesTheExtendedCallAndEndsTheLibrary)
{
    EXPECT_EQ(pfPlatformSetDisplayMode(4), PF_ERR_PARAM);
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(pfPlatformSetDisplayMode(1), PF_OK);
    EXPECT_EQ(calls(), "nvidia init 4\nnvidia setex 1\nnvidia fini 0\n");
    setenv("PFV_SIM_NVIDIA", "mode-fail", 1);
    EXPECT_EQ(pfPlatformSetDisplayMode(2), PF_PLATFORM_ERR);
    EXPECT_EQ(pfPlatformSetDisplayMode(0), PF_OK); // mode 0 never fails once the platform is known
    EXPECT_EQ(calls(), "nvidia init 4\nnvidia setex 2\nnvidia fini 0\nnvidia init 4\nnvidia setex 0\nnvidia fini 0\n");
}

TEST_F(DisplayTest, NvidiaWithoutExtendedEntriesFallsBackToThePlainCall)
{
    setenv("MS_DLL_PATH", (std::string(MS_BINARY_DIR) + "/sim/pfgpu/dll-noext").c_str(), 1);
    EXPECT_EQ(pfPlatformSetDisplayMode(1), PF_OK);
    EXPECT_EQ(calls(), "nvidia driver 0\nnvidia set 1\n");
    setenv("PFV_SIM_NVIDIA", "no-driver", 1);
    EXPECT_EQ(pfPlatformSetDisplayMode(0), PF_OK);
    EXPECT_EQ(pfPlatformSetDisplayMode(1), PF_PLATFORM_ERR);
    EXPECT_EQ(calls(), "nvidia driver 0\nnvidia driver 0\n");
    setenv("MS_DLL_PATH", "/nonexistent", 1); // no library at all
    EXPECT_EQ(pfPlatformSetDisplayMode(0), PF_OK);
    EXPECT_EQ(pfPlatformSetDisplayMode(1), PF_PLATFORM_ERR);
}

TEST_F(DisplayTest, AmdModelAndUnknownPlatform)
{
    pfPlatformReset();
    sim->setBoard(2);
    EXPECT_EQ(pfPlatformSetDisplayMode(2), PF_OK);
    EXPECT_EQ(calls(), "amd driver 0\namd set 2\n");
    setenv("PFV_SIM_AMD", "no-driver", 1);
    EXPECT_EQ(pfPlatformSetDisplayMode(1), PF_PLATFORM_ERR);
    EXPECT_EQ(pfPlatformSetDisplayMode(3), PF_OK);
    pfPlatformReset();
    sim->setBoard(4);
    EXPECT_EQ(pfPlatformSetDisplayMode(0), PF_PLATFORM_ERR);
    pfPlatformReset();
    sim->memory.detach();
    EXPECT_EQ(pfPlatformSetDisplayMode(0), PF_PLATFORM_ERR);
}
