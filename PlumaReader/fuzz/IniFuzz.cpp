// Fuzz target: the service's settings file "PlumaReader.ini", read as the service reads it at start.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "PlumaReader.h"
#include "testing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file("PlumaReader.ini");
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr; // the settings' echo
    (void)quiet;
    const pluma::PlumaReader::Settings s = pluma::PlumaReader::loadIni(file.write(data, size));
    // Whatever the file says, the service starts with values it can use.
    if (s.comPortNo < 1 || s.comPortNo > 9 || s.cardServerPort < 1 || s.cardServerPort > 65535 || s.stepScale < 1 ||
        s.keyChipId.size() > 15)
        __builtin_trap();
    return 0;
}
