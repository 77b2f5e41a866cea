// The library's debug print: a prefixed line to a callback, a stream or standard error.
#include "platform/PfCommon.h"

#include <cstring>

namespace {

struct DebugState {
    PfDebugCallback callback = nullptr;
    std::FILE* stream = nullptr;
};
DebugState s_debug;

constexpr int kBufferSize = 1024;

} // namespace

extern "C" {

void pfiDebugSetCallback(PfDebugCallback callback) { s_debug.callback = callback; }
void pfiDebugSetStream(std::FILE* stream) { s_debug.stream = stream; }

int pfiDebugVPrintf(const char* function, int line, const char* format, std::va_list args)
{
    char buffer[kBufferSize];
    int used = std::snprintf(buffer, sizeof(buffer), "%s: Line%d  ", function != nullptr ? function : "", line);
    if (used < 0)
        used = 0;
    if (used > kBufferSize - 1)
        used = kBufferSize - 1;
    if (s_debug.callback != nullptr) {
        std::vsnprintf(buffer + used, std::size_t(kBufferSize - used), format, args);
        return s_debug.callback(buffer);
    }
    std::FILE* out = s_debug.stream != nullptr ? s_debug.stream : stderr;
    const int prefix = std::fprintf(out, "%s", buffer);
    if (prefix < 0)
        return prefix;
    return std::vfprintf(out, format, args);
}

int pfiDebugPrintf(const char* function, int line, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int result = pfiDebugVPrintf(function, line, format, args);
    va_end(args);
    return result;
}

int pfiDebugVPrintfRaw(const char* format, std::va_list args)
{
    char buffer[kBufferSize];
    const int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    if (s_debug.callback != nullptr)
        return s_debug.callback(buffer);
    std::FILE* out = s_debug.stream != nullptr ? s_debug.stream : stderr;
    return n < 0 ? n : std::fprintf(out, "%s", buffer);
}

int pfiDebugPrintfRaw(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int result = pfiDebugVPrintfRaw(format, args);
    va_end(args);
    return result;
}

} // extern "C"
