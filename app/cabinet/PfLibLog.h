// The platform-library context's log writer: formatted lines routed by level to the console or to callbacks.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>

namespace app {

class PfLibLog {
public:
    static constexpr std::uint32_t kCapacity = 1024, kRoutes = 32, kCallbacks = 5;
    struct Route {
        std::int32_t highest = 0, lowest = 0, output = 0;
    };

    PfLibLog() = default;

    void error(const char* format, ...) __attribute__((format(printf, 2, 3))); // level 1
    void info(const char* format, ...) __attribute__((format(printf, 2, 3)));  // level 3

    // Outputs: 1 standard output, 2 standard error (each with a newline), 8 to 12 the callbacks.
    void setRoute(std::uint32_t i, Route route);
    void setDefaultOutput(std::int32_t output) { defaultOutput_ = output; }
    void setCallback(std::uint32_t i, std::function<void(const char*)> callback);

private:
    void write(std::int32_t level, const char* format, va_list args);

    char buffer_[kCapacity] = {};
    Route routes_[kRoutes] = {};
    std::int32_t defaultOutput_ = 1;
    std::function<void(const char*)> callbacks_[kCallbacks];
};

} // namespace app
