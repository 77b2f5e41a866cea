// Attaching the simulated drivers from the environment.
#include "pfdrivers/SimEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pfsim {

std::unique_ptr<SimPlatform> attachSimPlatformFromEnvironment()
{
    const char* folder = std::getenv("MS_PF_SIM");
    if (folder == nullptr || *folder == '\0')
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "MS_PF_SIM: \"%s\" is not a folder; no simulated drivers attached\n", folder);
        return nullptr;
    }
    unsigned board = 0;
    if (const char* b = std::getenv("MS_PF_SIM_BOARD"); b != nullptr && *b != '\0')
        board = unsigned(std::strtoul(b, nullptr, 10));
    auto platform = std::make_unique<SimPlatform>(folder, board);
    // MS_PF_SIM_DIPSW: the DIP switches that are on, bit n for switch n + 1 (a closed switch reads 0).
    if (const char* d = std::getenv("MS_PF_SIM_DIPSW"); d != nullptr && *d != '\0')
        platform->smbus.setPins(std::uint8_t(~std::strtoul(d, nullptr, 0)), 0xFF);
    return platform;
}

} // namespace pfsim
