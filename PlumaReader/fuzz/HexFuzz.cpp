// Fuzz target: firmware images in Intel HEX read by a unit driver, as the unit's or the LED board's file.
#include <cstddef>
#include <cstdint>

#include "PlumaDebugLog.h"
#include "PlumaNFCRW.h"
#include "testing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The LED board's version comes from the file name.
    static fuzzing::InputFile file("615_30927_1_01.hex");
    if (size < 1)
        return 0;
    pluma::PlumaDebugLog::setFileName("/dev/null");
    pluma::PlumaKeySet keys;
    pluma::cPlumaNFCRW driver(0, keys);
    // The first byte: bit 0 boot mode, bit 1 the LED board's file.
    const std::string& path = file.write(data + 1, size - 1);
    (void)driver.loadHexFile(path, (data[0] & 1) != 0, (data[0] & 2) != 0);
    return 0;
}
