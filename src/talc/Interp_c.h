// The binding's bookkeeping inside an interpreter (private to talc).
#pragma once

#include "talc/State.h"

#include <lua.hpp>

namespace talc {

// Registry keys of the binding's tables (light userdata of these addresses).
extern const char kAnchorsKey;      // values held by handles, by anchor number
extern const char kThreadStatesKey; // thread -> binding state (weak keys)
extern const char kBoxesKey;        // boxed pointers (weak keys)
extern const char kTypeTablesKey;   // tag -> type table
extern const char kSizesKey;        // table -> size set by setN (weak keys)
extern const char kGlobalUserDataKey;

// The allocator adapter every root interpreter is opened with.
void* allocate(void* ud, void* block, size_t oldSize, size_t newSize);

// The binding data of a thread's interpreter; null when it was opened elsewhere.
Shared* sharedOf(lua_State* L);

// Pushes the registry table under key, creating it (with the given weak mode
// or none) when missing.
void pushBindingTable(lua_State* L, const char* key, const char* weakMode);

void setStateUserData(lua_State* L, State* state);
State* getStateUserData(lua_State* L);

// Installs the type tables and the coroutine entries of a new interpreter.
void installTypeTables(lua_State* L);
void installCoroutineHooks(lua_State* L);

// Holds the interpreter's lock, when it has one, for a scope.
class InterpreterLock {
public:
    explicit InterpreterLock(lua_State* L);
    ~InterpreterLock();
    InterpreterLock(const InterpreterLock&) = delete;
    InterpreterLock& operator=(const InterpreterLock&) = delete;

private:
    void* _data;
};

} // namespace talc

namespace talc {

// A stack index that stays valid while values are pushed.
inline int absoluteIndex(lua_State* L, int index)
{
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

} // namespace talc
