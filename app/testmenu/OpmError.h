// The menu library's error report: printf-style messages to a handler, filtered by level.
#pragma once

#include <functional>
#include <string>

namespace opm_level {
constexpr int kError = 1, kTrace = 3;
}

// Formats "<where>: <message>" (each part at most 255 characters) for the handler when the level
// is at most the report level. The level starts at 0 and the handler unset, so the game's reports
// reach nobody; tests install a handler.
void opmErrorPrint(int level, const char* where, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void opmSetErrorReport(int level, std::function<void(const std::string&)> handler);
