// Binding states: one interpreter thread with its handle list and libraries.
#pragma once

#include "talc/Object.h"
#include "talc/Types.h"
#include "talc/platform/win32/Platform.h"

#include <cstddef>

namespace talc {

// The binding's data of one interpreter: the allocation hooks it was opened
// with, its lock and its child states. Kept in the root state.
struct Shared {
    ReallocHook realloc;
    FreeHook free;
    void* userData;
    Lock* lock;
    State* children; // newest first, linked through _pNextChild
    std::size_t inUse;  // bytes the interpreter holds from the allocator
    std::size_t limit;  // growth past this many bytes is refused; 0: no limit
};

// A binding state owns (root), shares (child, for a coroutine) or borrows one
// interpreter thread. It keeps the list of its value handles, which become nil
// when the state goes.
class State {
public:
    // A root state with the flagged libraries; null when no memory or
    // interpreter could be had. A thread-safe state guards the binding's calls
    // into the interpreter with a lock (see lock()).
    static State* create(std::int32_t libraryFlags, bool threadSafe);
    // A child state on a new coroutine thread of the parent's interpreter.
    static State* createThread(State* parent);
    static void destroy(State* state);
    // The binding state bound to a thread, or null.
    static State* fromLuaState(lua_State* L);

    // A state that borrows an interpreter thread made elsewhere.
    explicit State(lua_State* L);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Object getGlobals();
    Object getGlobal(const char* name);
    Object newPointer(void* pointer);

    // Enter and leave the interpreter's lock around direct C API use on a
    // thread-safe state; nothing happens on other states.
    void lock();
    void unlock();

    // Bounds the interpreter's own memory (0 lifts the bound): an allocation that would take
    // it past the limit fails, which the interpreter raises as a memory error. Root states only.
    void setMemoryLimit(std::size_t bytes);
    std::size_t memoryInUse() const;

    lua_State* _pLuaState = nullptr; // callers may use it with the C API directly

private:
    friend class Object;
    friend struct Shared;
    struct RootTag {};
    struct ChildTag {};
    State(RootTag, std::int32_t libraryFlags, bool threadSafe, const Shared& defaults);
    State(ChildTag, State* parent);
    void linkEmpty();
    void detachHandles(bool interpreterClosing);
    void openLibraries(std::int32_t flags);
    static int onPanic(lua_State* L);

    Object _head;      // list sentinels: _head._next is the newest handle
    Object _tail;
    Object _threadObj; // a child's thread, registered in the parent's list
    bool _ownsLuaState = false;
    Lock _lock;
    Shared _shared = {};          // a root's own
    Shared* _pShared = nullptr;   // the interpreter's; null for one opened elsewhere
    State* _pNextChild = nullptr; // next older child state of the interpreter
};

// Holds a state's lock for a scope.
class StateLock {
public:
    explicit StateLock(State* state) : _state(state) { _state->lock(); }
    ~StateLock() { _state->unlock(); }
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

private:
    State* _state;
};

} // namespace talc
