// The tool's platform over the shared platform library (not linked yet: every service reports failure).
#include "HwPlatform.h"

namespace hwprobe {

namespace {

class UnavailablePlatform final : public HwPlatform {
public:
    int sramInit() override { return -6; }
    int sramExit() override { return 0; }
    int installInit() override { return -3; }
    int installExit() override { return 0; }
    int eepromInit() override { return -3; }
    int eepromExit() override { return 0; }
    int backupInit() override { return -3; }
    int backupExit() override { return 0; }
    int dipswInit() override { return -3; }
    int dipswExit() override { return 0; }
    int masterInit() override { return -3; }
    int masterExitA(int, const char*) override { return -3; }
    int masterExitW(int, const char16_t*) override { return -3; }
    int boardType(int*) override { return -3; }
    int readSystemRecord(std::uint8_t*) override { return -3; }
    int dipsw(std::uint8_t*) override { return -3; }
    int installGetSpd(HwStorageSizes*) override { return -3; }
    int sramSize(std::uint64_t*) override { return -3; }
};

} // namespace

HwPlatform& platformLibrary()
{
    static UnavailablePlatform platform;
    return platform;
}

} // namespace hwprobe
