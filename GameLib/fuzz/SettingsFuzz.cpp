// Fuzz target: the configuration script loader, given source text or bytes that pass for a compiled chunk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "GameLib/Settings.h"
#include "testing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file("game_conf.lua");
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr; // what scripts print
    (void)quiet;
    glb::Settings settings;
    if (!settings.createState())
        return 0;
    const bool loaded = settings.load(file.write(data, size).c_str());
    // A refusal always says why; a chunk never runs.
    if (!loaded && settings.lastError().empty())
        __builtin_trap();
    if (loaded && size > 0 && data[0] == 0x1B)
        __builtin_trap();
    std::string text;
    settings.getString("SaveFilePath", text);
    (void)settings.getInt("ScreenWidth");
    (void)settings.getFloat("DrawScale");
    settings.destroyState();
    return 0;
}
