// The tool's program: command line, start-up of the platform services, report and clean-up.
#include "HwTool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hwprobe {

namespace {

// Compared with strlen, so the terminator is not counted: a path of exactly 260 characters is
// accepted.
constexpr std::size_t kMaxPath = 260;

void printUsage(std::FILE* out)
{
    std::fputs("\nUSAGE:\n", out);
    std::fputs("\thwprobe [Option] [FilePath]\n\n", out);
    std::fputs("\tOption:\n", out);
    std::fputs("\t-h\tDisplay this help message.\n", out);
    std::fputs("\t-s\tSend to vzboot a error message.\n\n", out);
    std::fputs("EXAMPLES:\n", out);
    std::fputs("\t> hwprobe -h\t\t... Show Usage.\n", out);
    std::fputs("\t> hwprobe \"C:\\file.ini\"\t... Get hardware infomation.\n", out);
    std::fputs("\t> hwprobe -s \"C:\\file.ini\"\t... Send to vzboot a error message.\n", out);
}

// The absolute form of an existing path, or empty with the reason.
std::string absoluteExisting(const char* path, std::string* problem)
{
    char resolved[PATH_MAX];
    // realpath also resolves symbolic links and "..", so the length check below applies to the
    // real location, not to the argument as typed.
    if (realpath(path, resolved) == nullptr) {
        *problem = std::strerror(errno);
        return {};
    }
    if (std::strlen(resolved) > kMaxPath) {
        *problem = "its absolute path is longer than 260 characters";
        return {};
    }
    struct stat st {};
    if (stat(resolved, &st) != 0) {
        *problem = std::strerror(errno);
        return {};
    }
    return resolved;
}

// Removes blanks, tabs and carriage returns at both ends. For " [OS]\r" first is 1 and the last
// kept position is 4, so substr(1, 4) gives "[OS]". A line of nothing else returns early, before
// the length is computed from npos.
std::string trimmed(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// 1 << 20 is 1048576 bytes. Both size checks use "greater than", so a file of exactly 1 MiB is
// still accepted.
constexpr off_t kMaxRequirementsFileSize = off_t(1) << 20;

// Every key absent is every requirement met: a file that is no requirements file at all
// (unreadable, binary, or without any of the three sections) must not pass for one.
std::string requirementsFileProblem(const std::string& path, std::string* contents)
{
    // Opened without blocking and judged by what was opened: a FIFO would hold the tool for
    // ever, and a folder cannot be read as a file.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    struct stat st {};
    // fstat looks at the open descriptor and not at the path, so the file that is judged is the
    // one that is read, even if the path is replaced in between.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return "is not a regular file: not a requirements file";
    }
    // A requirements file is a few hundred bytes: a huge one is read neither whole nor at all.
    if (st.st_size > kMaxRequirementsFileSize) {
        close(fd);
        return "is larger than 1 MiB: not a requirements file";
    }
    std::string text;
    char block[4096];
    ssize_t got = 0;
    // The limit is tested again here because the file may grow after fstat. Reading stops with the
    // first block that passes it, so the text exceeds the limit by at most 4096 bytes.
    while (text.size() <= std::size_t(kMaxRequirementsFileSize) && (got = read(fd, block, sizeof block)) != 0) {
        // A signal interrupted the read before any data arrived; nothing is lost by trying again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close may change errno, so the reason is saved before the descriptor is closed.
            const int error = errno;
            close(fd);
            return std::string("cannot be read: ") + std::strerror(error);
        }
        text.append(block, std::size_t(got));
    }
    close(fd);
    if (text.size() > std::size_t(kMaxRequirementsFileSize))
        return "is larger than 1 MiB: not a requirements file";  // grew while it was read
    *contents = text;
    // The contents have already been handed over at this point, so the caller must go by the
    // returned problem and not by whether *contents is filled.
    if (text.find('\0') != std::string::npos)
        return "is not a text file: not a requirements file";
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The last line may lack a newline. find then gives npos, min turns it into the text's
        // length, and pos becomes one past the end, which ends the loop.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        // Section names are matched in any letter case, so "[SYSTEM]" passes.
        for (char& c : line)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // The whole trimmed line must be the section header; text after the bracket makes it no
        // match. One such line is enough, and the empty string returned means no problem.
        if (line == "[system]" || line == "[os]" || line == "[hardware]")
            return {};
    }
    return "has no [System], [OS] or [Hardware] section: not a requirements file";
}

// "%04d\n%s" with a leading text, formatted into UTF-16.
std::u16string wideMessage(const char16_t* lead, std::uint32_t code, const char16_t* text)
{
    char digits[16];
    // Pads to at least four digits: 900 gives "0900". The largest 32-bit code has ten digits and
    // fits the buffer.
    std::snprintf(digits, sizeof digits, "%04u", code);
    std::u16string message = lead;
    // The digits are ASCII, so widening each char gives the same character in UTF-16.
    for (const char* d = digits; *d; ++d)
        message.push_back(char16_t(*d));
    message.push_back(u'\n');
    message += text;
    // With the terminator this makes at most 1024 units, the same limit as the narrow text buffer
    // in reportAndCleanUp.
    if (message.size() > 1023)
        message.resize(1023);
    return message;
}

} // namespace

HwTool::HwTool(HwPlatform& platform, HwProbes& probes, std::FILE* out, std::FILE* err)
    : _platform(platform), _probes(probes), _out(out), _err(err)
{
}

// Only prints to the error stream. The caller returns false itself, and the clean-up is left to
// run.
void HwTool::startFailed(const char* step, int result)
{
    std::fprintf(_err,
                 "hwprobe: the platform's services did not start: %s returned %d (not an arcade platform? "
                 "MS_PF_SIM attaches the simulated one)\n",
                 step, result);
}

int HwTool::readRegion()
{
    std::uint8_t record[32] = {};
    if (_platform.readSystemRecord(record) != 0)
        return -1;
    // The region is byte 12 of the 32-byte system record. When the record cannot be read, the
    // previous region stays in place.
    _state.region = record[12];
    return 0;
}

// Starts the services in a fixed order and sets each service's bit only after its call succeeded.
// A failure returns at once without undoing anything; reportAndCleanUp then uses the bits to close
// just what was started.
bool HwTool::startUp(bool toMaster)
{
    std::uint16_t version = 0;
    int error = _platform.socketsStartup(&version);
    // Only an error with neither byte of the version at 2 fails the start.
    if (error != 0 && (version & 0xFF) != 2 && (version >> 8) != 2) {
        startFailed("WSAStartup", error);
        return false;
    }
    _state.started |= kStartSockets;
    // COM has nothing to start here; its bit keeps the clean-up order of the cabinet.
    _state.started |= kStartCom;
    int r;
    if ((r = _platform.sramInit()) != 0) {
        startFailed("pfSramInit", r);
        return false;
    }
    _state.started |= kStartSram;
    if ((r = _platform.installInit()) != 0) {
        startFailed("pfInstallInit", r);
        return false;
    }
    _state.started |= kStartInstaller;
    if ((r = _platform.eepromInit()) != 0) {
        startFailed("pfEepromInit", r);
        return false;
    }
    _state.started |= kStartEeprom;
    if ((r = _platform.backupInit()) != 0) {
        startFailed("pfBackupInit", r);
        return false;
    }
    _state.started |= kStartBackup;
    // A starting value that holds until readRegion succeeds. It is not 8, so without a region read
    // the report takes the narrow form.
    _state.region = 1;
    if ((r = _platform.dipswInit()) != 0) {
        startFailed("pfDipswInit", r);
        return false;
    }
    _state.started |= kStartDipsw;
    // The master process is attached last, and only for -s. Its bit therefore implies that every
    // earlier step succeeded.
    if (toMaster) {
        if ((r = _platform.masterInit()) != 0) {
            startFailed("pfMasterInit", r);
            return false;
        }
        _state.started |= kStartMaster;
    }
    return true;
}

// Reports to the master process first, then closes the services in the reverse of their start
// order. Each step depends on its own bit, so it works after a partial start too. If the start-up
// failed, the master bit is not set and nothing is reported.
void HwTool::reportAndCleanUp()
{
    if (_state.started & kStartMaster) {
        // Code 0 tells the master process that no requirement failed, and no text goes with it.
        if (_state.errorCode == 0) {
            _platform.masterExitA(0, nullptr);
        } else {
            // The unreadable-platform code has texts of its own, so the table row fetched below is
            // not used for it.
            bool own = _state.errorCode == kPlatformUnreadableCode;
            // Keeps the index within the table's 12 rows; anything beyond falls back to row 0.
            const HwCheckEntry& row = kCheckTable[_state.failedRow < 12 ? _state.failedRow : 0];
            if (_state.region == 8) {
                std::u16string text =
                    wideMessage(u"?? ", _state.errorCode, own ? kPlatformUnreadableLocalised : row.localised);
                _platform.masterExitW(1, text.c_str());
            } else {
                char text[1024];
                // For code 900 the text is "ERROR 0900", a newline, then the platform message.
                // snprintf cuts anything longer than the buffer.
                std::snprintf(text, sizeof text, "ERROR %04u\n%s", _state.errorCode,
                              own ? kPlatformUnreadableText : row.english);
                _platform.masterExitA(1, text);
            }
        }
    }
    if (_state.started & kStartDipsw)
        _platform.dipswExit();
    if (_state.started & kStartBackup)
        _platform.backupExit();
    if (_state.started & kStartEeprom)
        _platform.eepromExit();
    if (_state.started & kStartInstaller)
        _platform.installExit();
    if (_state.started & kStartSram)
        _platform.sramExit();
    if (_state.started & kStartSockets)
        _platform.socketsCleanup();
    // With the bits cleared, a second call neither reports nor closes anything.
    _state.started = 0;
}

// Parses the arguments, checks the file, starts the services, runs the checks and cleans up. Exit
// code 0 means help was shown or all requirements were met, -1 a missing or unresolvable path, and
// 1 other failures.
int HwTool::run(int argc, char** argv)
{
    std::fprintf(_out, "\nhwprobe Ver.1.10 Build:%s %s\n", __DATE__, __TIME__);
    if (argc < 1 || argv == nullptr)
        return 1;
    bool help = false, toMaster = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-') {
            // Only the character after the dash counts, so "-help" acts as -h. Unknown options are
            // ignored.
            if (arg[1] == 'h')
                help = true;
            else if (arg[1] == 's')
                toMaster = true;
            continue;
        }
        std::string problem;
        // Each path is resolved as it is met and the last one wins. A path that does not resolve
        // ends the run here, even if -h was also given.
        path = absoluteExisting(arg, &problem);
        if (path.empty()) {
            std::fprintf(_err, "hwprobe: %s: %s\n", arg, problem.c_str());
            return -1;
        }
    }
    if (help) {
        printUsage(_out);
        return 0;
    }
    if (path.empty()) {
        printUsage(_out);
        return -1;
    }
    std::string text;
    // The file is judged before startUp, so an unsuitable one is refused without touching any
    // platform service.
    const std::string problem = requirementsFileProblem(path, &text);
    if (!problem.empty()) {
        std::fprintf(_err, "hwprobe: %s %s\n", path.c_str(), problem.c_str());
        return 1;
    }
    // Prints warnings only: it returns nothing and is const, so stray keys do not change the exit
    // code.
    nameStrayKeys(path, text);
    if (!startUp(toMaster)) {
        // Needed after a failed start as well, because the steps before the failing one are still
        // open.
        reportAndCleanUp();
        return 1;
    }
    int result = gethwinfo(path);
    // Must follow the checks, since the report is built from the error code, failed row and region
    // held in _state.
    reportAndCleanUp();
    return result == 0 ? 0 : 1;
}

} // namespace hwprobe
