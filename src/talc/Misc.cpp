// Interpreter-side functions of the binding: allocator, per-thread states, type tables, boxes, coroutines.
#include "talc/Misc.h"

#include "talc/Interp_c.h"
#include "talc/Report_c.h"

#include <cstdlib>

namespace talc {

namespace {

constexpr const char* kModule = "..\\..\\src\\talc\\Misc";

void* defaultRealloc(void* block, std::uint32_t, std::uint32_t newSize, void*, const char*, std::int32_t)
{
    return std::realloc(block, newSize);
}

void defaultFree(void* block, std::uint32_t, void*)
{
    std::free(block);
}

// The process-wide allocator defaults; read when an interpreter is opened.
struct AllocatorDefaults {
    ReallocHook realloc = defaultRealloc;
    FreeHook free = defaultFree;
    void* userData = nullptr;
};
AllocatorDefaults gAllocatorDefaults;

// Tags whose values share one metatable (tables and userdata have their own).
bool hasSharedMetatable(std::int32_t tag)
{
    return tag >= kTypeNil && tag <= kTypeThread && tag != kTypeTable && tag != kTypeUserData;
}

int sampleFunction(lua_State*)
{
    return 0;
}

void pushSample(lua_State* L, std::int32_t tag)
{
    switch (tag) {
    case kTypeBoolean: lua_pushboolean(L, 0); break;
    case kTypeLightUserData: lua_pushlightuserdata(L, nullptr); break;
    case kTypeNumber: lua_pushnumber(L, 0); break;
    case kTypeString: lua_pushliteral(L, ""); break;
    case kTypeFunction: lua_pushcfunction(L, sampleFunction); break;
    case kTypeThread: lua_pushthread(L); break;
    default: lua_pushnil(L); break;
    }
}

// Makes the table at the top the type table of the tag: reads and writes
// through such values go to it. The table stays on the stack.
void applyTypeTable(lua_State* L, std::int32_t tag)
{
    pushBindingTable(L, &kTypeTablesKey, nullptr);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, tag);
    lua_pop(L, 1);
    if (!hasSharedMetatable(tag))
        return;
    pushSample(L, tag);
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

enum CoStatus { kCoRunning, kCoSuspended, kCoNormal, kCoDead };
const char* const kCoStatusNames[] = {"running", "suspended", "normal", "dead"};

CoStatus coStatus(lua_State* L, lua_State* co)
{
    if (L == co)
        return kCoRunning;
    switch (lua_status(co)) {
    case LUA_YIELD: return kCoSuspended;
    case 0: {
        lua_Debug ar;
        if (lua_getstack(co, 0, &ar) > 0)
            return kCoNormal;
        return lua_gettop(co) == 0 ? kCoDead : kCoSuspended;
    }
    default: return kCoDead;
    }
}

int coResume(lua_State* L, lua_State* co, int narg)
{
    CoStatus status = coStatus(L, co);
    if (!lua_checkstack(co, narg))
        luaL_error(L, "too many arguments to resume");
    if (status != kCoSuspended) {
        lua_pushfstring(L, "cannot resume %s coroutine", kCoStatusNames[status]);
        return -1;
    }
    lua_xmove(L, co, narg);
    lua_setlevel(L, co);
    int result = lua_resume(co, narg);
    if (result == 0 || result == LUA_YIELD) {
        int nres = lua_gettop(co);
        if (!lua_checkstack(L, nres + LUA_MINSTACK))
            luaL_error(L, "too many results to resume");
        lua_xmove(co, L, nres);
        return nres;
    }
    lua_xmove(co, L, 1); // the error message
    return -1;
}

// coroutine.create: the new thread comes from the binding.
int coCreate(lua_State* L)
{
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_State* co = newThread(L);
    if (!co) {
        co = lua_newthread(L); // a caller outside the binding's states: a plain thread
        lua_pushvalue(L, 1);
        lua_xmove(L, co, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_xmove(L, co, 1);
    lua_pushthread(co);
    lua_xmove(co, L, 1);
    return 1;
}

int coWrapped(lua_State* L)
{
    lua_State* co = lua_tothread(L, lua_upvalueindex(1));
    int r = coResume(L, co, lua_gettop(L));
    if (r < 0) {
        if (lua_isstring(L, -1)) { // add the position of the failing call
            luaL_where(L, 1);
            lua_insert(L, -2);
            lua_concat(L, 2);
        }
        lua_error(L);
    }
    return r;
}

int coWrap(lua_State* L)
{
    coCreate(L);
    lua_pushcclosure(L, coWrapped, 1);
    return 1;
}

} // namespace

const char kAnchorsKey = 'a';
const char kThreadStatesKey = 't';
const char kBoxesKey = 'b';
const char kTypeTablesKey = 'y';
const char kSizesKey = 'n';
const char kGlobalUserDataKey = 'g';

void setAllocator(ReallocHook realloc, FreeHook free, void* userData)
{
    gAllocatorDefaults.realloc = realloc ? realloc : defaultRealloc;
    gAllocatorDefaults.free = free ? free : defaultFree;
    gAllocatorDefaults.userData = userData;
}

void getAllocator(ReallocHook* realloc, FreeHook* free, void** userData)
{
    if (realloc)
        *realloc = gAllocatorDefaults.realloc;
    if (free)
        *free = gAllocatorDefaults.free;
    if (userData)
        *userData = gAllocatorDefaults.userData;
}

void* allocate(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* shared = static_cast<Shared*>(ud);
    if (!block)
        oldSize = 0; // a new block has nothing to give back
    if (newSize == 0) {
        if (block) {
            shared->free(block, static_cast<std::uint32_t>(oldSize), shared->userData);
            shared->inUse -= oldSize;
        }
        return nullptr;
    }
    // Only growth is refused: the interpreter takes a failed shrink for a broken allocator.
    if (newSize > oldSize && shared->limit != 0 && shared->inUse - oldSize + newSize > shared->limit)
        return nullptr;
    void* result = shared->realloc(block, static_cast<std::uint32_t>(oldSize), static_cast<std::uint32_t>(newSize),
                                   shared->userData, nullptr, 0);
    if (result)
        shared->inUse = shared->inUse - oldSize + newSize;
    return result;
}

Shared* sharedOf(lua_State* L)
{
    void* ud = nullptr;
    lua_Alloc f = lua_getallocf(L, &ud);
    return f == &allocate ? static_cast<Shared*>(ud) : nullptr;
}

void pushBindingTable(lua_State* L, const char* key, const char* weakMode)
{
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    if (weakMode) {
        lua_createtable(L, 0, 1);
        lua_pushstring(L, weakMode);
        lua_setfield(L, -2, "__mode");
        lua_setmetatable(L, -2);
    }
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void setStateUserData(lua_State* L, State* state)
{
    pushBindingTable(L, &kThreadStatesKey, "k");
    lua_pushthread(L);
    if (state)
        lua_pushlightuserdata(L, state);
    else
        lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

State* getStateUserData(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kThreadStatesKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_pushthread(L);
    lua_rawget(L, -2);
    auto* state = static_cast<State*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return state;
}

void installTypeTables(lua_State* L)
{
    for (std::int32_t tag = 0; tag < kTypeCount; ++tag) {
        lua_newtable(L);
        if (tag == kTypeString) {
            // With the string library open, string values keep reaching its
            // functions through the type table's own metatable.
            lua_pushliteral(L, "");
            if (lua_getmetatable(L, -1)) {
                lua_getfield(L, -1, "__index");
                if (lua_istable(L, -1)) {
                    lua_createtable(L, 0, 1);
                    lua_insert(L, -2);
                    lua_setfield(L, -2, "__index");
                    lua_setmetatable(L, -4);
                } else {
                    lua_pop(L, 1);
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        applyTypeTable(L, tag);
        lua_pop(L, 1);
    }
}

void installCoroutineHooks(lua_State* L)
{
    lua_getglobal(L, "coroutine");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, coCreate);
        lua_setfield(L, -2, "create");
        lua_pushcfunction(L, coWrap);
        lua_setfield(L, -2, "wrap");
    }
    lua_pop(L, 1);
}

void pushTypeTable(lua_State* L, std::int32_t tag)
{
    InterpreterLock lock(L);
    if (tag < 0 || tag >= kTypeCount) {
        lua_pushnil(L);
        return;
    }
    pushBindingTable(L, &kTypeTablesKey, nullptr);
    lua_rawgeti(L, -1, tag);
    lua_remove(L, -2);
}

void setTypeTable(lua_State* L, std::int32_t tag)
{
    InterpreterLock lock(L);
    if (lua_istable(L, -1) && tag >= 0 && tag < kTypeCount)
        applyTypeTable(L, tag);
    lua_pop(L, 1);
}

void pushPointer(lua_State* L, void* pointer)
{
    InterpreterLock lock(L);
    auto* box = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *box = pointer;
    pushBindingTable(L, &kBoxesKey, "k");
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    pushTypeTable(L, kTypeUserData); // the default metatable of new userdata
    lua_setmetatable(L, -2);
}

void* toUserData(lua_State* L, int index)
{
    index = absoluteIndex(L, index);
    if (lua_type(L, index) != LUA_TUSERDATA)
        return lua_touserdata(L, index);
    void* payload = lua_touserdata(L, index);
    pushBindingTable(L, &kBoxesKey, "k");
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    bool boxed = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return boxed ? *static_cast<void**>(payload) : payload;
}

void setGlobalUserData(lua_State* L, void* pointer)
{
    InterpreterLock lock(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kGlobalUserDataKey));
    lua_pushlightuserdata(L, pointer);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void* getGlobalUserData(lua_State* L)
{
    InterpreterLock lock(L);
    lua_pushlightuserdata(L, const_cast<char*>(&kGlobalUserDataKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    void* pointer = lua_touserdata(L, -1);
    lua_pop(L, 1);
    return pointer;
}

void pushIndex(lua_State* L, int index)
{
    if (index < -40000)
        lua_rawgeti(L, LUA_REGISTRYINDEX, -40000 - index);
    else
        lua_pushvalue(L, index);
}

lua_State* newThread(lua_State* pParentLuaState)
{
    if (!TALC_CHECK(kModule, pParentLuaState, "pParentLuaState"))
        return nullptr;
    State* parent = State::fromLuaState(pParentLuaState);
    if (!TALC_CHECK(kModule, parent, "pParentLuaState->stateUserData"))
        return nullptr;
    State* child = State::createThread(parent);
    if (!TALC_CHECK(kModule, child, "pState"))
        return nullptr;
    return child->_pLuaState;
}

InterpreterLock::InterpreterLock(lua_State* L)
{
    Shared* shared = sharedOf(L);
    _data = shared && shared->lock ? shared->lock->data() : nullptr;
    if (_data)
        Lock::lock(_data);
}

InterpreterLock::~InterpreterLock()
{
    if (_data)
        Lock::unlock(_data);
}

} // namespace talc
