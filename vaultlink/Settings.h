// The relay's command line: log settings, parsing and the usage text.
#pragma once

#include <cstdint>

namespace mb::com {

// Process-wide settings taken from the command line.
struct Settings {
    bool log = false;
    bool logSize = false;
    bool logNum = false;
    char folder[128] = "/tmp";  // ends with "/" once "-log" is given
    uint32_t maxSize = 1048576;
    uint32_t maxNum = 4;
};

Settings& settings();

enum class ParseResult {
    Run,
    Usage,  // the usage text, exit code 1
    NeedLogPath,  // "-logsize" or "-lognum" without "-log", exit code 1
};

// Every argument beginning with '-' is an option; others are ignored.
ParseResult parseCommandLine(int argc, const char* const* argv, Settings& out);

extern const char* const kUsageText;
extern const char* const kNeedLogPathText;
// Printed after the banner: the link waits for the game's first "CmdSys_Init".
extern const char* const kWaitingText;

}  // namespace mb::com
