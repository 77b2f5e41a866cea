// Small types shared by the Lua binding's public headers.
#pragma once

#include <cstdint>

struct lua_State;

namespace talc {

class State;

// A position on the stack of a state's interpreter thread, as push returns it.
struct StackSlot {
    State* state;
    std::int32_t index;
};

// A native function exposed to scripts with Object::setFunction. It receives
// the binding state of the calling thread and returns how many results it
// left on that thread's stack.
using Function = std::int32_t (*)(State* state);

// Allocation hooks behind every interpreter of the binding. The binding's own
// blocks carry a tag ("talc::State", "lock_data"); the interpreter's carry none.
using ReallocHook = void* (*)(void* block, std::uint32_t oldSize, std::uint32_t newSize, void* userData,
                              const char* tag, std::int32_t kind);
using FreeHook = void (*)(void* block, std::uint32_t oldSize, void* userData);

// Lua's type tags, as Object::type reports them.
enum TypeTag : std::int32_t {
    kTypeNone = -1,
    kTypeNil = 0,
    kTypeBoolean = 1,
    kTypeLightUserData = 2,
    kTypeNumber = 3,
    kTypeString = 4,
    kTypeTable = 5,
    kTypeFunction = 6,
    kTypeUserData = 7,
    kTypeThread = 8,
    kTypeCount = 10, // one type table per tag 0 to 9
};

// Library sets that State::create opens, by bit.
enum LibraryFlag : std::int32_t {
    kLibBase = 1, // base and coroutine
    kLibString = 2,
    kLibTable = 4,
    kLibMath = 8,
    kLibIo = 16, // io and os
    kLibDebug = 32,
};

} // namespace talc
