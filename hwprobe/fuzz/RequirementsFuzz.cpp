// Fuzz target: the requirements file, read by the whole tool over a fixed platform and an empty machine tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HwTool.h"
#include "testing/FuzzInputFile.h"

namespace {

// Every service starts; the board, region, switches and sizes are those of a small machine.
class FixedPlatform final : public hwprobe::HwPlatform {
public:
    int socketsStartup(std::uint16_t* version) override
    {
        *version = 0x0202;
        return 0;
    }
    void socketsCleanup() override {}
    int sramInit() override { return 0; }
    int sramExit() override { return 0; }
    int installInit() override { return 0; }
    int installExit() override { return 0; }
    int eepromInit() override { return 0; }
    int eepromExit() override { return 0; }
    int backupInit() override { return 0; }
    int backupExit() override { return 0; }
    int dipswInit() override { return 0; }
    int dipswExit() override { return 0; }
    int masterInit() override { return 0; }
    int masterExitA(int, const char*) override { return 0; }
    int masterExitW(int, const char16_t*) override { return 0; }
    int boardType(int* type) override
    {
        *type = 1;
        return 0;
    }
    int readSystemRecord(std::uint8_t record[32]) override
    {
        record[12] = 8; // the region with the wide message
        return 0;
    }
    int dipsw(std::uint8_t* value) override
    {
        *value = (4 << 4) | 0x08;
        return 0;
    }
    int installGetSpd(hwprobe::HwStorageSizes* sizes) override
    {
        sizes->appData = sizes->patch0 = sizes->patch1 = 64ull << 20;
        return 0;
    }
    int sramSize(std::uint64_t* bytes) override
    {
        *bytes = 2u << 20;
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file("requirements.ini");
    static std::FILE* sink = std::fopen("/dev/null", "w");
    FixedPlatform platform;
    hwprobe::HwProbes probes("/nonexistent-machine-root");
    hwprobe::HwTool tool(platform, probes, sink, sink);
    std::string tool0 = "hwprobe", option = "-s", path = file.write(data, size);
    char* argv[] = {tool0.data(), option.data(), path.data(), nullptr};
    const int code = tool.run(3, argv);
    // A run ends met (0) or not (1), and a failed requirement leaves its code behind.
    if (code != 0 && code != 1)
        __builtin_trap();
    if (code == 0 && tool.state().errorCode != 0)
        __builtin_trap();
    return 0;
}
