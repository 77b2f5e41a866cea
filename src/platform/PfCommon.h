// What every platform-library module shares: result codes, debug print, microsecond timer, CRC-32.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

// Every operation returns a PfResult: 0 success, 1 busy (poll again), negative
// errors numbered per module. Common to the device modules:
typedef std::int32_t PfResult;
constexpr PfResult PF_OK = 0;
constexpr PfResult PF_BUSY = 1;
constexpr PfResult PF_ERR_PARAM = -2;
constexpr PfResult PF_ERR_NOT_INIT = -3;
constexpr PfResult PF_ERR_ALREADY_INIT = -4;

// Performance-counter time, not wall-clock time.
struct PfTimeval {
    std::uint32_t seconds;
    std::uint32_t microseconds; // 0 to 999,999
};

extern "C" {

// Debug output: a callback receives the finished text; without one the text
// goes to the stream (standard error when none is set). Nothing in this
// program sets either, and every module's debug level stays 0.
typedef int (*PfDebugCallback)(const char* text);
void pfiDebugSetCallback(PfDebugCallback callback);
void pfiDebugSetStream(std::FILE* stream);
int pfiDebugPrintf(const char* function, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
int pfiDebugVPrintf(const char* function, int line, const char* format, std::va_list args);
int pfiDebugPrintfRaw(const char* format, ...) __attribute__((format(printf, 1, 2)));
int pfiDebugVPrintfRaw(const char* format, std::va_list args);

PfTimeval* pfiTimerGet(PfTimeval* out);
int pfiTimerElapsedUsec(const PfTimeval* start, const PfTimeval* end);
int pfiTimerElapsedSec(const PfTimeval* start, const PfTimeval* end);
void pfiTimerSleep(std::uint32_t milliseconds);
// Replaces the performance counter behind pfiTimerGet (tests drive time with
// it); null restores QueryPerformanceCounter. The frequency is re-read.
typedef std::uint64_t (*PfCounterSource)(void);
void pfiTimerSetSource(PfCounterSource counter, std::uint64_t frequency);

// CRC-32 of IEEE 802.3 and zlib (reflected polynomial 0xEDB88320).
void pfiCrcMakeTable(std::uint32_t table[256]);
std::uint32_t pfiCrcCalc(const std::uint32_t table[256], int length, const void* bytes, std::uint32_t crc);

} // extern "C"
