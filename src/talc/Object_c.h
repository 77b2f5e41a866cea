// Helpers shared by the value-handle and table modules (private to talc).
#pragma once

#include "talc/Interp_c.h"
#include "talc/Object.h"
#include "talc/State.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace talc {

inline constexpr const char* kObjectModule = "..\\..\\src\\talc\\Object";
inline constexpr std::int32_t kNoAnchor = -2; // LUA_NOREF

inline bool isCollectable(std::int32_t type)
{
    return type >= kTypeString;
}

// Truncation toward zero, carried through 64 bits and wrapped to 32 so that
// negative numbers and numbers up to 2^32 keep their bit pattern.
inline std::int32_t truncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    std::int64_t wide;
    if (value >= 9.2e18)
        wide = INT64_MAX;
    else if (value <= -9.2e18)
        wide = INT64_MIN;
    else
        wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// The text is a number as the interpreter reads one: leading and trailing
// white space allowed, nothing else.
inline bool textToNumber(const char* text, double* out)
{
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    *out = value;
    return true;
}

// The interpreter thread of a state, locked, with room for a few values and
// its stack height set back at the end of the scope.
class Access {
public:
    explicit Access(State* state) : L(state->_pLuaState), _lock(L), _guard(L) { lua_checkstack(L, 8); }
    lua_State* const L;

private:
    InterpreterLock _lock;
    StackGuard _guard;
};

} // namespace talc
