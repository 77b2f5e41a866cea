// Forced outcomes: the gate of the debug setting and PC mode, and the consumed files of the folder.
#include "cabinet/ForcedOutcome.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "cabinet/SystemContext.h"

namespace app {

namespace {

// The folder as the environment gives it; empty when the gate is closed.
const char* folderOf(bool debugSetting, bool pcMode)
{
    // A closed gate returns before the environment is consulted. The result is an empty string
    // rather than null, so callers can test its first character.
    if (!debugSetting || !pcMode)
        return "";
    for (const char* variable : {"MS_FORCE_OUTCOME", "MS_ZPR_FORCE"})
        if (const char* dir = std::getenv(variable); dir != nullptr && *dir != '\0')
            return dir;
    return "";
}

// The gate is evaluated anew at each take. The folder's text belongs to the environment and is not
// copied, so use it at once.
const char* programFolder()
{
    const glb::Settings* settings = glb::getSettingsObject();
    const SystemContext* context = SystemContext::instance();
    // A missing settings object or system context closes the gate.
    const bool debug = settings != nullptr && settings->getBool("DebugForcedOutcome");
    const bool pcMode = context != nullptr && !context->usePf();
    return folderOf(debug, pcMode);
}

} // namespace

std::string forcedOutcomeFolder(bool debugSetting, bool pcMode) { return folderOf(debugSetting, pcMode); }

// The room includes the terminating null: a room of 8 takes at most 7 characters. Values above
// kRoom are lowered to it, because text has no more space.
ForcedOutcomeText takeForcedOutcomeFile(const char* folder, const char* name, std::size_t room)
{
    ForcedOutcomeText out;
    if (room > ForcedOutcomeText::kRoom)
        room = ForcedOutcomeText::kRoom;
    char path[4096];
    // snprintf returns the length it needed, so a path that does not fit is given up. A shortened
    // one could name a different file, which would then be removed below.
    if (*folder == '\0' || room == 0 || std::snprintf(path, sizeof path, "%s/%s", folder, name) >= int(sizeof path))
        return out;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    while (out.size + 1 < room) {
        const ssize_t n = ::read(fd, out.text + out.size, room - 1 - out.size);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file and a read error both end the loop. What was read so far is kept, and the
        // file is removed either way.
        if (n <= 0)
            break;
        out.size += std::size_t(n);
    }
    ::close(fd);
    ::unlink(path);
    out.text[out.size] = '\0';
    return out;
}

// The text is copied into a string because the view points into a temporary that ends with this
// statement.
std::string takeForcedOutcomeFile(const std::string& folder, const char* name)
{
    return std::string(takeForcedOutcomeFile(folder.c_str(), name, ForcedOutcomeText::kRoom).view());
}

std::string takeForcedOutcome(const char* name) { return std::string(takeForcedOutcomeText(name).view()); }

ForcedOutcomeText takeForcedOutcomeText(const char* name)
{
    return takeForcedOutcomeFile(programFolder(), name, ForcedOutcomeText::kRoom);
}

// From at = 0, " ab cd" gives "ab" and leaves at = 3. Only blanks or nothing left gives an empty
// word with at on the end. The caller must keep at within the text, and the word returned is a
// view into it.
std::string_view nextForcedOutcomeWord(std::string_view text, std::size_t& at)
{
    while (at < text.size() && isForcedOutcomeSpace(text[at]))
        ++at;
    const std::size_t begin = at;
    while (at < text.size() && !isForcedOutcomeSpace(text[at]))
        ++at;
    return text.substr(begin, at - begin);
}

void ForcedOutcomeWords::skipSpace()
{
    // The cast is needed because isspace is undefined for negative char values.
    while (!_rest.empty() && std::isspace(static_cast<unsigned char>(_rest.front())))
        _rest.remove_prefix(1);
}

std::string_view ForcedOutcomeWords::word()
{
    skipSpace();
    // Running out of words also sets the failure flag, so a later number() reads 0.
    if (_failed || _rest.empty()) {
        _failed = true;
        return {};
    }
    std::size_t n = 0;
    while (n < _rest.size() && !std::isspace(static_cast<unsigned char>(_rest[n])))
        ++n;
    const std::string_view w = _rest.substr(0, n);
    _rest.remove_prefix(n);
    return w;
}

std::uint32_t ForcedOutcomeWords::number()
{
    skipSpace();
    std::uint64_t v = 0;
    std::size_t n = 0;
    // The loop stops as soon as v exceeds 32 bits, so the 64-bit sum cannot overflow. "4294967296"
    // ends just above the limit and fails, while "12ab" gives 12 and leaves "ab" for the next
    // call.
    while (!_failed && n < _rest.size() && _rest[n] >= '0' && _rest[n] <= '9' && v <= 0xFFFFFFFFu)
        v = v * 10 + std::uint64_t(_rest[n++] - '0');
    if (_failed || n == 0 || v > 0xFFFFFFFFu) {
        _failed = true;
        return 0;
    }
    // Digits are removed only on success; a failed number stays in the remaining text.
    _rest.remove_prefix(n);
    return std::uint32_t(v);
}

} // namespace app
