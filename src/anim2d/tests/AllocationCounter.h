// Test aid: counts the heap allocations made while a scope is open (the test program replaces malloc).
#pragma once

#include <cstddef>

namespace mica_test {

// False in sanitizer builds: the sanitizer owns malloc there, and a
// replacement would be called before this program's statics are ready.
bool allocationCountingAvailable();

// Allocations (malloc, calloc, realloc, and new through them) since the
// last call of start, counted on every thread while counting is on.
void startCountingAllocations();
std::size_t stopCountingAllocations();

} // namespace mica_test
