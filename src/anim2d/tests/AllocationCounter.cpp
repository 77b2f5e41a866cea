// Test aid: counts the heap allocations made while a scope is open (the test program replaces malloc).
#include "AllocationCounter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MICA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MICA_TEST_SANITIZED 1
#endif
#endif

#ifndef MICA_TEST_SANITIZED
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}
#endif

namespace {
// Both atomics are constant-initialised, so the replacements below can already run while other
// statics are still being constructed.
std::atomic<bool> g_counting{false};   // test aid of this program only
std::atomic<std::size_t> g_count{0};
#ifndef MICA_TEST_SANITIZED
// Runs inside malloc itself, so it must not allocate. Relaxed order is enough because the total
// guards no other data.
void count()
{
    if (g_counting.load(std::memory_order_relaxed))
        g_count.fetch_add(1, std::memory_order_relaxed);
}
#endif
} // namespace

#ifndef MICA_TEST_SANITIZED
extern "C" {
// Forwards to glibc's own entry point, because calling malloc by its public name here would
// recurse. Blocks still come from glibc's heap, so the ordinary free can release them.
void* malloc(std::size_t size)
{
    count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc(n, size);
}
void* realloc(void* block, std::size_t size)
{
    count();
    return __libc_realloc(block, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    count();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;
}
}
#endif

namespace mica_test {
bool allocationCountingAvailable()
{
#ifdef MICA_TEST_SANITIZED
    return false;
#else
    return true;
#endif
}
void startCountingAllocations()
{
    // Cleared before counting is switched on; in the other order an allocation made by another
    // thread in between would be counted and then wiped.
    g_count = 0;
    g_counting = true;
}
std::size_t stopCountingAllocations()
{
    // Switched off before the total is read, so allocations begun after this point stay out of it.
    g_counting = false;
    return g_count;
}
} // namespace mica_test
