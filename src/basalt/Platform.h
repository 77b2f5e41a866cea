// The engine base layer: allocator, debug print, reports, clock, thread-local slot, global lock.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

namespace ore {

// Report severities. Only the low two bits select the word of a report.
enum Severity : unsigned {
    kSeverityFatal = 0,
    kSeverityError = 1,
    kSeverityWarning = 2,
    kSeverityInfo = 3,
};

// Receives every report as a finished text; its result is the report's result.
using ReportHook = int (*)(unsigned severity, const char* message);

// Root of every engine class. It holds no data and no virtual operations;
// instances take their storage from the engine allocator.
class Platform {
public:
    static constexpr std::size_t kDefaultAlignment = 8;
    static constexpr std::size_t kTextBufferSize = 1024; // print and report buffers

    // Engine objects never throw: a failed new gives null.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete[](void* block) noexcept;
    static void operator delete(void* block, std::align_val_t alignment) noexcept;
    // Placement forms stay usable in derived classes.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

    // Allocator. Blocks are 8-byte aligned unless an alignment is given;
    // failure returns null and reports nothing.
    static void* allocate(std::size_t size);
    static void* allocateAligned(std::size_t alignment, std::size_t size);
    static void* reallocate(void* block, std::size_t size);
    static void deallocate(void* block);

    // Debug print to the debugger output and to standard output; the count of
    // characters, negative when the text was cut at 1,023 characters.
    static int print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static int printV(const char* format, std::va_list args);

    // A report goes to the installed hook, or to the debug print without one.
    // A FATAL report stops at the debugger break once it is delivered.
    static int report(unsigned severity, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static int reportV(unsigned severity, const char* format, std::va_list args);
    static ReportHook setReportHook(ReportHook hook);
    static ReportHook getReportHook();
    static int assertFailed(const char* message, const char* sourcePath, int line);
    static const char* severityWord(unsigned severity);

    // The two built-in hooks.
    static int printReport(unsigned severity, const char* message);
    static int boxReport(unsigned severity, const char* message);

    // Stops at a debugger break: with a debugger attached the program can go
    // on; without one the program ends, as an unhandled break would end it.
    static void breakpoint();

    // Bounded formatting: always NUL-terminated (for a size of at least 1);
    // the count of characters, or -1 when the text did not fit.
    static int formatText(char* buffer, std::size_t size, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static int formatTextV(char* buffer, std::size_t size, const char* format, std::va_list args);
    static int formatWideText(wchar_t* buffer, std::size_t size, const wchar_t* format, ...);

    // Microseconds of the high-resolution counter; monotonic, no overflow.
    static std::uint64_t getMicroseconds();

    static void initialize();
    static void terminate();
    static void* getThreadLocal();
    static void setThreadLocal(void* block);
    static void freeThreadLocal();

    // The process-wide lock, recursive for its owner.
    static void lockGlobal();
    static void unlockGlobal();

    static std::FILE* openFile(const char* path, const char* mode);
    static std::uint32_t getFileSize(const char* path);
    // Forward copy in 16-byte blocks, then words, then bytes; the ranges must
    // not overlap.
    static void* copyMemory(void* destination, const void* source, std::size_t count);
};

} // namespace ore
