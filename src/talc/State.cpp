// Binding states: opening, sharing and closing interpreters, and their handle lists.
#include "talc/State.h"

#include "talc/Interp_c.h"
#include "talc/Misc.h"
#include "talc/Report_c.h"

#include <new>

namespace talc {

namespace {

constexpr const char* kModule = "..\\..\\src\\talc\\State";

// One row per library opener. The flag is tested as a bit of the caller's libraryFlags, and two
// rows may share one, so kLibIo opens both io and os.
struct LibraryEntry {
    std::int32_t flag;
    lua_CFunction open;
    const char* name;
};

// In the order they are opened.
constexpr LibraryEntry kLibraries[] = {
    {kLibBase, luaopen_base, ""},
    {kLibString, luaopen_string, LUA_STRLIBNAME},
    {kLibTable, luaopen_table, LUA_TABLIBNAME},
    {kLibIo, luaopen_io, LUA_IOLIBNAME},
    {kLibIo, luaopen_os, LUA_OSLIBNAME},
    {kLibMath, luaopen_math, LUA_MATHLIBNAME},
    {kLibDebug, luaopen_debug, LUA_DBLIBNAME},
};

// The hooks that blocks of a state on this interpreter come from and go to.
Shared hooksFor(lua_State* L)
{
    // A null thread and an interpreter without a shared record both fall back to what getAllocator
    // gives at this moment.
    if (Shared* shared = L ? sharedOf(L) : nullptr)
        return *shared;
    Shared hooks = {};
    getAllocator(&hooks.realloc, &hooks.free, &hooks.userData);
    return hooks;
}

} // namespace

// Builds the state in place in memory from the hooks, so it has to end through destroy, not
// delete. The constructor cannot return a failure; it leaves _pLuaState null, which is tested
// here.
State* State::create(std::int32_t libraryFlags, bool threadSafe)
{
    Shared defaults = {};
    getAllocator(&defaults.realloc, &defaults.free, &defaults.userData);
    void* block = defaults.realloc(nullptr, 0, sizeof(State), defaults.userData, "talc::State", 0);
    if (!block)
        return nullptr;
    State* state = new (block) State(RootTag{}, libraryFlags, threadSafe, defaults);
    if (!state->_pLuaState) { // no interpreter could be opened
        destroy(state);
        return nullptr;
    }
    return state;
}

State* State::createThread(State* parent)
{
    if (!TALC_CHECK(kModule, parent && parent->_pLuaState, "pState"))
        return nullptr;
    // The child's block comes from the hooks its interpreter was opened with, because destroy
    // looks up the same record when it frees the block.
    Shared hooks = hooksFor(parent->_pLuaState);
    void* block = hooks.realloc(nullptr, 0, sizeof(State), hooks.userData, "talc::State", 0);
    if (!block)
        return nullptr;
    return new (block) State(ChildTag{}, parent);
}

void State::destroy(State* state)
{
    if (!state)
        return;
    // Copied before the destructor runs: a root keeps its hooks inside the very block being
    // destroyed, and a child finds them through its interpreter pointer.
    Shared hooks = state->_ownsLuaState ? state->_shared : hooksFor(state->_pLuaState);
    state->~State();
    hooks.free(state, sizeof(State), hooks.userData);
}

State* State::fromLuaState(lua_State* L)
{
    return L ? getStateUserData(L) : nullptr;
}

State::State(RootTag, std::int32_t libraryFlags, bool threadSafe, const Shared& defaults)
{
    linkEmpty();
    // lua_newstate already allocates through &_shared, so the record must be filled in before that
    // call. The interpreter keeps this address until it closes, so a root state must not move in
    // memory.
    _shared = defaults;
    _shared.lock = &_lock;
    _shared.children = nullptr;
    _pShared = &_shared;
    lua_State* L = lua_newstate(allocate, &_shared);
    if (!L)
        return;
    _pLuaState = L;
    _ownsLuaState = true;
    lua_atpanic(L, onPanic);
    setStateUserData(L, this);
    if (threadSafe) {
        bool bRet = _lock.create(_shared.realloc, _shared.userData);
        TALC_CHECK(kModule, bRet, "bRet");
    }
    openLibraries(libraryFlags);
}

State::State(ChildTag, State* parent)
{
    linkEmpty();
    lua_State* PL = parent->_pLuaState;
    _pShared = sharedOf(PL);
    // Held to the end of the constructor, covering both the use of the parent's stack and the
    // change to the child list.
    InterpreterLock lock(PL);
    lua_checkstack(PL, 4);
    _pLuaState = lua_newthread(PL);
    _threadObj.join(parent); // keeps the thread alive while this state exists
    // Anchored before the pop, since without the stack slot or an anchor the collector could free
    // the new thread.
    _threadObj.take(parent, -1);
    lua_pop(PL, 1);
    setStateUserData(_pLuaState, this);
    if (_pShared) {
        _pNextChild = _pShared->children;
        _pShared->children = this;
    }
}

// A borrowing state is not put in the child list, so a closing root does not destroy it. It must
// end before the interpreter closes, because its destructor still uses the thread.
State::State(lua_State* L)
{
    linkEmpty();
    _pLuaState = L;
    if (!L)
        return;
    _pShared = sharedOf(L);
    setStateUserData(L, this);
}

State::~State()
{
    if (_pLuaState && _ownsLuaState) {
        // The child's destructor unlinks it from this list, which is what moves the loop on.
        while (_shared.children) // newest first: a child's parent outlives it
            destroy(_shared.children);
        detachHandles(true);
        FreeHook free = _shared.free;
        void* userData = _shared.userData;
        lua_close(_pLuaState);
        // Destroyed after the close, because finalizers run by lua_close may still reach the lock
        // through _shared.lock.
        _lock.destroy(free, userData);
        _pLuaState = nullptr;
        return;
    }
    if (!_pLuaState)
        return;
    // A state on an interpreter that lives on: its handles let go of their
    // values and it stops answering for its thread.
    detachHandles(false);
    // Another state may have been bound to this thread since; its binding is left alone.
    if (getStateUserData(_pLuaState) == this)
        setStateUserData(_pLuaState, nullptr);
    if (_pShared) {
        // Walks the links rather than the states, so the head needs no special case: with C, B, A
        // in the list, ending B makes C point to A. A borrowing state is simply not found.
        for (State** link = &_pShared->children; *link; link = &(*link)->_pNextChild) {
            if (*link == this) {
                *link = _pNextChild;
                break;
            }
        }
    }
}

void State::linkEmpty()
{
    _head._next = &_tail;
    _head._prev = nullptr;
    _tail._prev = &_head;
    _tail._next = nullptr;
}

void State::detachHandles(bool interpreterClosing)
{
    Object* handle = _head._next;
    while (handle && handle != &_tail) {
        // Read first, since the handle's own links are cleared below.
        Object* next = handle->_next;
        if (interpreterClosing)
            handle->_anchor = -2; // the interpreter's close frees every value
        else
            handle->dropValue();
        handle->_type = kTypeNil;
        handle->_pState = nullptr;
        handle->_next = nullptr;
        handle->_prev = nullptr;
        handle = next;
    }
    linkEmpty();
}

void State::openLibraries(std::int32_t flags)
{
    lua_State* L = _pLuaState;
    int top = lua_gettop(L);
    for (const LibraryEntry& library : kLibraries) {
        if (!(flags & library.flag))
            continue;
        // The call is unprotected, so an error inside an opener ends in onPanic.
        lua_pushcfunction(L, library.open);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    lua_settop(L, top);
    installTypeTables(L);
    // The coroutine functions have no row of their own in kLibraries; they come with the base
    // library.
    if (flags & kLibBase)
        installCoroutineHooks(L);
    lua_settop(L, top);
}

int State::onPanic(lua_State*)
{
    TALC_CHECK(kModule, false, "false");
    return 0; // the interpreter then ends the program with exit code 1
}

Object State::getGlobals()
{
    return Object(this, LUA_GLOBALSINDEX);
}

Object State::getGlobal(const char* name)
{
    return getGlobals().get(name);
}

Object State::newPointer(void* pointer)
{
    Object object(this);
    object.assignPointer(this, pointer);
    return object;
}

void State::lock()
{
    // A child reaches the root's lock through the shared record, so both contend for the same one.
    // Each lock() needs a matching unlock().
    if (_pShared && _pShared->lock && _pShared->lock->exists())
        Lock::lock(_pShared->lock->data());
}

void State::unlock()
{
    if (_pShared && _pShared->lock && _pShared->lock->exists())
        Lock::unlock(_pShared->lock->data());
}

void State::setMemoryLimit(std::size_t bytes)
{
    // The bound belongs to the interpreter's shared record, so it covers all its threads together.
    if (_pShared)
        _pShared->limit = bytes;
}

std::size_t State::memoryInUse() const
{
    return _pShared ? _pShared->inUse : 0;
}

} // namespace talc
