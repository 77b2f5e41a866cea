// Fuzz target: ini files read through the profile calls, with the section and key taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "testing/FuzzInputFile.h"
#include "win32/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file("settings.ini");
    // "section\nkey\n" then the file's bytes.
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t a = all.find('\n');
    const std::size_t b = a == std::string::npos ? a : all.find('\n', a + 1);
    if (b == std::string::npos)
        return 0;
    const std::string section = all.substr(0, a), key = all.substr(a + 1, b - a - 1);
    const std::string& path = file.write(data + b + 1, size - b - 1);
    for (DWORD room : {1u, 2u, 16u, 256u}) {
        char buffer[256];
        std::memset(buffer, 0x55, sizeof buffer);
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), " default ", buffer, room, path.c_str());
        if (n >= room || buffer[n] != 0)
            __builtin_trap();
    }
    (void)GetPrivateProfileIntA(section.c_str(), key.c_str(), -7, path.c_str());
    return 0;
}
