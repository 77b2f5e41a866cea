// Log lines of the platform-library context and the network monitor.
#include "cabinet/PfLibLog.h"

#include <cstdio>

namespace app {

void PfLibLog::setRoute(std::uint32_t i, Route route)
{
    if (i < kRoutes)
        routes_[i] = route;
}

void PfLibLog::setCallback(std::uint32_t i, std::function<void(const char*)> callback)
{
    if (i < kCallbacks)
        callbacks_[i] = std::move(callback);
}

void PfLibLog::error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(1, format, args);
    va_end(args);
}

void PfLibLog::info(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(3, format, args);
    va_end(args);
}

void PfLibLog::write(std::int32_t level, const char* format, va_list args)
{
    std::vsnprintf(buffer_, kCapacity, format, args); // cut to the buffer, always terminated
    std::int32_t output = defaultOutput_;
    for (std::uint32_t i = kRoutes; i-- > 0;) {
        const Route& r = routes_[i];
        if (level <= r.highest && level >= r.lowest) {
            output = r.output;
            break;
        }
    }
    if (output == 1) {
        std::fprintf(stdout, "%s\n", buffer_);
        std::fflush(stdout);
    } else if (output == 2) {
        std::fprintf(stderr, "%s\n", buffer_);
    } else if (output >= 8 && output <= 12 && callbacks_[output - 8]) {
        callbacks_[output - 8](buffer_);
    }
}

} // namespace app
