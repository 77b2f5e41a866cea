// Failed-check reports of the Lua binding (private to talc).
#pragma once

namespace talc {

// Sends the three-line report of a failed check on the channel "oreLua"
// (written with its double quotes) with an empty message; the caller goes on.
void reportFailedCheck(const char* module, int line, const char* expression);

// The report text itself, as it is sent; for tests.
int formatFailedCheck(char* buffer, unsigned size, const char* module, int line, const char* expression);

} // namespace talc

// True when the condition holds; otherwise reports the text and gives false.
#define TALC_CHECK(module, cond, text) \
    ((cond) ? true : (::talc::reportFailedCheck((module), __LINE__, (text)), false))
