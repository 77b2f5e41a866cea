// Parsing of the relay's command line.
#include "Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mb::com {

Settings& settings()
{
    static Settings instance;
    return instance;
}

const char* const kUsageText =
    "MEDAL BANK COMMUNICATION\n"
    "usage:\n"
    "\tvaultlink [-log <path>] [-logsize <size>] [-lognum <num>]\n\n"
    "\t-log create vaultlink.log & set path\n"
    "\t  default:don't create vaultlink.log\n\n"
    "\t-logsize set log file max size\n"
    "\t  default:1M byte\n\n"
    "\t-lognum set log file max num\n"
    "\t  default:4 files\n\n";

const char* const kNeedLogPathText = "please set log file path(-log option)\n\n";

const char* const kWaitingText = "Waiting for the game's CmdSys_Init: start the relay before the game (a game "
                                 "already running does not link until it restarts).\n";

namespace {

constexpr size_t FolderMax = 126;  // characters of the path, before the "/" that may be added

// A decimal count; anything else is refused rather than read as 0.
bool parseDecimal(const char* text, uint32_t& out)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFull)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv, Settings& out)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-')
            continue;
        // Every argument that begins with '-' is an option, so it is never an option's value:
        // "-log -lognum 8" lacks the folder rather than logging into "-lognum".
        const char* value = i + 1 < argc && argv[i + 1][0] != '-' ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "-log") == 0) {
            // A path that does not fit is refused: cutting it would log somewhere else.
            if (!value || value[0] == '\0' || std::strlen(value) > FolderMax)
                return ParseResult::Usage;
            std::strcpy(out.folder, value);
            if (out.folder[std::strlen(out.folder) - 1] != '/')
                std::strcat(out.folder, "/");
            out.log = true;
            ++i;
        } else if (std::strcmp(arg, "-logsize") == 0) {
            if (!parseDecimal(value, out.maxSize))
                return ParseResult::Usage;
            out.logSize = true;
            ++i;
        } else if (std::strcmp(arg, "-lognum") == 0) {
            if (!parseDecimal(value, out.maxNum))
                return ParseResult::Usage;
            out.logNum = true;
            ++i;
        } else {
            return ParseResult::Usage;  // "-h" and every unknown option
        }
    }
    if ((out.logSize || out.logNum) && !out.log)
        return ParseResult::NeedLogPath;
    return ParseResult::Run;
}

}  // namespace mb::com
