// The engine base layer over the Win32 stand-in and the C library.
#include "basalt/Platform.h"

#include "basalt/Clock_c.h"
#include "basalt/LoggerList.h"

#include "win32/Debug.h"
#include "win32/RegularFile.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Time.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace ore {
namespace {

// The base layer's one process-wide state: the global lock and the
// thread-local slot. Built on first use so static constructors of other files
// may already lock; after static shutdown the lock degrades to nothing, as
// only one thread is left by then.
class BaseState {
public:
    // _alive is set last, so lock and unlock reach the critical section only once it has been
    // initialised.
    BaseState()
    {
        InitializeCriticalSection(&_lock);
        _slot = TlsAlloc();
        _alive = true;
    }
    // _alive drops first, so a lock call made later in shutdown skips the deleted critical
    // section. freeSlot does nothing here when terminate has already given the slot back.
    ~BaseState()
    {
        _alive = false;
        DeleteCriticalSection(&_lock);
        freeSlot();
    }

    void lock()
    {
        if (_alive)
            EnterCriticalSection(&_lock);
    }
    void unlock()
    {
        if (_alive)
            LeaveCriticalSection(&_lock);
    }

    DWORD slot() const { return _slot.load(); }
    // Keeps a slot that is already held, so the first initialize reuses the one from the
    // constructor, and an initialize after terminate gets a new one.
    void allocateSlot()
    {
        if (_slot.load() == TLS_OUT_OF_INDEXES)
            _slot = TlsAlloc();
    }
    void freeSlot()
    {
        // The exchange takes the index and marks the slot empty in one step, so a second call
        // finds TLS_OUT_OF_INDEXES and the same index is not freed twice.
        const DWORD slot = _slot.exchange(TLS_OUT_OF_INDEXES);
        if (slot != TLS_OUT_OF_INDEXES)
            TlsFree(slot);
    }

private:
    CRITICAL_SECTION _lock{};
    std::atomic<DWORD> _slot{TLS_OUT_OF_INDEXES};
    bool _alive = false;
};

BaseState& baseState()
{
    // A function-local static is built by the first caller, and the language makes other threads
    // wait until that construction is done.
    static BaseState state;
    return state;
}

// Static start-up: the lock and the slot exist before the entry function runs.
[[maybe_unused]] const BaseState& g_startUp = baseState();

// Null means that no hook is installed and reports go to printV.
std::atomic<ReportHook> g_reportHook{nullptr};

constexpr const char* kSeverityWords[4] = {"FATAL", "ERROR", "WARNING", "INFO"};

// Looks for a non-zero tracer process id in the kernel's status text for this process. When the
// file cannot be opened the answer is false, so breakpoint ends the program.
bool debuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            // The label is 10 characters long, and atoi skips the blank space between it and the
            // number.
            traced = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return traced;
}

} // namespace

// Being noexcept, these may return null, and a new expression then skips the constructor and
// yields null. Callers have to test the pointer.
void* Platform::operator new(std::size_t size) noexcept { return allocate(size); }
void* Platform::operator new[](std::size_t size) noexcept { return allocate(size); }
void* Platform::operator new(std::size_t size, std::align_val_t alignment) noexcept
{
    return allocateAligned(static_cast<std::size_t>(alignment), size);
}
void Platform::operator delete(void* block) noexcept { deallocate(block); }
void Platform::operator delete[](void* block) noexcept { deallocate(block); }
// The alignment is not needed: posix_memalign blocks are released with free like any other.
void Platform::operator delete(void* block, std::align_val_t) noexcept { deallocate(block); }

void* Platform::allocate(std::size_t size) { return allocateAligned(kDefaultAlignment, size); }

void* Platform::allocateAligned(std::size_t alignment, std::size_t size)
{
    // Raising small values first also turns an alignment of 0 into 8, which then passes the
    // power-of-two test. A value such as 12 fails it, since 12 & 11 is 8, and gives null.
    if (alignment < kDefaultAlignment)
        alignment = kDefaultAlignment;
    if ((alignment & (alignment - 1)) != 0)
        return nullptr;
    void* block = nullptr;
    // A size of 0 asks for one byte, so null is left to mean failure.
    if (posix_memalign(&block, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void* Platform::reallocate(void* block, std::size_t size)
{
    // The C library's blocks are aligned to 16 bytes, above the 8 asked for.
    static_assert(alignof(std::max_align_t) >= kDefaultAlignment);
    if (block == nullptr)
        return allocate(size);
    // A size of 0 becomes 1, so the call does not act as a free. On failure the result is null and
    // the old block still belongs to the caller. A block that moves keeps only the C library's
    // default alignment, not a larger one given to allocateAligned.
    return std::realloc(block, size == 0 ? 1 : size);
}

void Platform::deallocate(void* block) { std::free(block); }

int Platform::formatTextV(char* buffer, std::size_t size, const char* format, std::va_list args)
{
    if (buffer == nullptr || size == 0)
        return -1;
    const int count = std::vsnprintf(buffer, size, format, args);
    if (count < 0) {
        buffer[0] = 0;
        return -1;
    }
    // vsnprintf returns the length the whole text would have had. With a size of 4, "abcd" gives
    // 4, which leaves no room for the terminator: the buffer holds "abc" and the result is -1.
    if (static_cast<std::size_t>(count) >= size) {
        buffer[size - 1] = 0;
        return -1;
    }
    return count;
}

int Platform::formatText(char* buffer, std::size_t size, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int count = formatTextV(buffer, size, format, args);
    va_end(args);
    return count;
}

int Platform::formatWideText(wchar_t* buffer, std::size_t size, const wchar_t* format, ...)
{
    if (buffer == nullptr || size == 0)
        return -1;
    std::va_list args;
    va_start(args, format);
    // vswprintf fails (negative) both on a cut and on a bad conversion.
    const int count = std::vswprintf(buffer, size, format, args);
    va_end(args);
    if (count < 0) {
        // The buffer's content after a failure is not relied on, so the last element is set to
        // guarantee a terminator.
        buffer[size - 1] = 0;
        return -1;
    }
    return count;
}

int Platform::printV(const char* format, std::va_list args)
{
    char text[kTextBufferSize];
    std::va_list again;
    // formatTextV uses up args, so the second formatting pass needs its own copy.
    va_copy(again, args);
    const int count = formatTextV(text, sizeof text, format, args);
    OutputDebugStringA(text);
    // Standard output is formatted afresh and gets the full text, while the debugger output gets
    // at most 1,023 characters. A result of -1 therefore tells of the cut in the debugger text
    // only.
    std::vfprintf(stdout, format, again);
    std::fflush(stdout);
    va_end(again);
    return count;
}

int Platform::print(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int count = printV(format, args);
    va_end(args);
    return count;
}

int Platform::reportV(unsigned severity, const char* format, std::va_list args)
{
    int result;
    // The hook is loaded once, so another thread removing it between the test and the call cannot
    // lead to a call through null.
    if (ReportHook hook = g_reportHook.load(std::memory_order_acquire)) {
        char text[kTextBufferSize];
        formatTextV(text, sizeof text, format, args);
        result = hook(severity, text);
    } else {
        result = printV(format, args);
    }
    // The stop comes after delivery, so the text is out before the program may end.
    if (severity == kSeverityFatal)
        breakpoint();
    return result;
}

int Platform::report(unsigned severity, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int result = reportV(severity, format, args);
    va_end(args);
    return result;
}

// Returns the hook that was installed before, so a caller can put it back later.
ReportHook Platform::setReportHook(ReportHook hook) { return g_reportHook.exchange(hook); }
ReportHook Platform::getReportHook() { return g_reportHook.load(); }

int Platform::assertFailed(const char* message, const char* sourcePath, int line)
{
    report(kSeverityFatal, "assert failed : %s, line %d : %s\n", sourcePath, line, message);
    // Reached only when a debugger resumes the program after the FATAL break.
    return 0;
}

// The mask keeps the index within the table: 6 & 3 is 2, which gives "WARNING".
const char* Platform::severityWord(unsigned severity) { return kSeverityWords[severity & 3u]; }

int Platform::printReport(unsigned severity, const char* message)
{
    return print("orePlatform : %s : %s", severityWord(severity), message);
}

int Platform::boxReport(unsigned severity, const char* message)
{
    print("orePlatform : %s : %s", severityWord(severity), message);
    UINT icon = MB_ICONINFORMATION;
    switch (severity & 3u) {
    case kSeverityFatal:
    case kSeverityError: icon = MB_ICONERROR; break;
    case kSeverityWarning: icon = MB_ICONWARNING; break;
    default: break;
    }
    // The result is the message box's answer, not a count of characters as in printReport.
    return MessageBoxA(nullptr, message, "orePlatform", MB_OK | icon);
}

void Platform::breakpoint()
{
    // abort need not flush open streams, so pending output is written first.
    std::fflush(stdout);
    std::fflush(stderr);
    if (debuggerAttached())
        std::raise(SIGTRAP);
    else
        std::abort();
}

std::uint64_t Platform::getMicroseconds()
{
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    // Fractions are dropped: 25 ticks at 10,000,000 per second give 2 microseconds.
    return detail::ticksToMicroseconds(static_cast<std::uint64_t>(count.QuadPart),
                                       static_cast<std::uint64_t>(frequency.QuadPart));
}

void Platform::initialize()
{
    baseState().allocateSlot();
    oreUtil::getLoggerList().attach();
}

void Platform::terminate()
{
    // Sends are dropped from here on. The thread-local block has to be freed before the slot,
    // because its pointer can only be read through the slot. Only the calling thread's block is
    // freed.
    oreUtil::getLoggerList().detach();
    freeThreadLocal();
    baseState().freeSlot();
}

void* Platform::getThreadLocal()
{
    const DWORD slot = baseState().slot();
    return slot == TLS_OUT_OF_INDEXES ? nullptr : TlsGetValue(slot);
}

// An earlier pointer is overwritten, not freed. The block must come from this allocator if
// freeThreadLocal is to release it.
void Platform::setThreadLocal(void* block)
{
    const DWORD slot = baseState().slot();
    if (slot != TLS_OUT_OF_INDEXES)
        TlsSetValue(slot, block);
}

void Platform::freeThreadLocal()
{
    const DWORD slot = baseState().slot();
    if (slot == TLS_OUT_OF_INDEXES)
        return;
    deallocate(TlsGetValue(slot));
    // Clearing the value keeps a second call from freeing the same block again.
    TlsSetValue(slot, nullptr);
}

void Platform::lockGlobal() { baseState().lock(); }
void Platform::unlockGlobal() { baseState().unlock(); }

std::FILE* Platform::openFile(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    // Only pure read modes such as "r" and "rb" take this path; "r+" and the writing modes go to
    // fopen.
    if (mode[0] == 'r' && std::strchr(mode, '+') == nullptr)
        return win32::openRegularStream(path); // a FIFO or a folder in its place is named, not waited on
    return std::fopen(path, mode);
}

// The result is 0 for an empty file and also for one that cannot be opened or measured, so callers
// cannot tell these apart.
std::uint32_t Platform::getFileSize(const char* path)
{
    std::FILE* file = openFile(path, "rb");
    if (file == nullptr)
        return 0;
    long size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    std::fclose(file);
    return size > 0 ? static_cast<std::uint32_t>(size) : 0;
}

void* Platform::copyMemory(void* destination, const void* source, std::size_t count)
{
    auto* to = static_cast<unsigned char*>(destination);
    auto* from = static_cast<const unsigned char*>(source);
    // Fixed-size memcpy calls compile to single 16- and 4-byte moves, aligned
    // or not, which is all the block loop asks for.
    if (count > 15) {
        for (std::size_t blocks = count / 16; blocks > 0; --blocks, to += 16, from += 16)
            std::memcpy(to, from, 16);
        count %= 16;
    }
    // The word loop runs on its own counter, so count still holds the remainder for the byte loop.
    // For 39 bytes: two blocks leave 7, one word covers 4, and 7 % 4 leaves 3 single bytes.
    for (std::size_t words = count / 4; words > 0; --words, to += 4, from += 4)
        std::memcpy(to, from, 4);
    for (count %= 4; count > 0; --count)
        *to++ = *from++;
    return destination;
}

} // namespace ore
