// Fuzz target: the error text file read into the error texts and converted for display.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/ErrorStringTable.h"
#include "testing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::InputFile file("ErrorString.csv");
    app::ErrorStringTable table;
    std::string problem;
    table.read(file.write(data, size).c_str(), problem);
    for (std::uint32_t i = 0; i < app::ErrorStringTable::kCount; ++i) {
        // A line holds at most 255 characters, and a text is cut to whole characters.
        if (table.at(i).size() > 255)
            __builtin_trap();
        (void)app::ErrorStringTable::toUtf8(table.at(i));
    }
    return 0;
}
