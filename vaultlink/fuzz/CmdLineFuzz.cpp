// Fuzz target: the relay's command line, the input's NUL-separated pieces taken as its arguments.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces{"vaultlink"};
    std::string piece;
    for (std::size_t i = 0; i < size && pieces.size() < 64; ++i) {
        if (data[i] == 0) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(char(data[i]));
        }
    }
    if (!piece.empty() && pieces.size() < 64)
        pieces.push_back(piece);
    std::vector<const char*> argv;
    for (const std::string& p : pieces)
        argv.push_back(p.c_str());
    argv.push_back(nullptr);
    mb::com::Settings settings;
    const mb::com::ParseResult result = mb::com::parseCommandLine(int(pieces.size()), argv.data(), settings);
    // A folder to log into is a terminated path ending in '/'.
    const std::size_t length = strnlen(settings.folder, sizeof settings.folder);
    if (length == sizeof settings.folder)
        __builtin_trap();
    if (result == mb::com::ParseResult::Run && settings.log && (length == 0 || settings.folder[length - 1] != '/'))
        __builtin_trap();
    return 0;
}
