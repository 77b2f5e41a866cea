// Test aid: a scope of the test's own for its shared memories and locks, beneath the one its caller gives.
#pragma once

#include <cstdlib>
#include <string>

namespace ms_test {

// MB_IPC_SCOPE as this process was started with it (read at the first call, before a test
// changes it); empty when the caller gave none.
inline const std::string& givenIpcScope()
{
    static const std::string given = [] {
        const char* scope = std::getenv("MB_IPC_SCOPE");
        return std::string(scope != nullptr ? scope : "");
    }();
    return given;
}

// The caller's scope with the test's own part after it: tests started under one given scope,
// in one process or in several, never meet each other's blocks.
inline std::string ownIpcScope(const std::string& part) { return givenIpcScope() + part; }

} // namespace ms_test
