// The binding's interpreter-side functions: allocator defaults, type tables, boxed pointers.
#pragma once

#include "talc/Types.h"

namespace talc {

// Process-wide hooks that every interpreter opened afterwards copies. The
// defaults are the C run time's realloc and free, with null user data.
void setAllocator(ReallocHook realloc, FreeHook free, void* userData);
void getAllocator(ReallocHook* realloc, FreeHook* free, void** userData);

// Type tables: keys read through a value that is neither a table nor a
// userdata are looked up in its type's table, and stored there.
void pushTypeTable(lua_State* L, std::int32_t tag);
void setTypeTable(lua_State* L, std::int32_t tag); // pops the value; a non-table is dropped

// Boxed pointers: full userdata that carry a pointer to outside data.
void pushPointer(lua_State* L, void* pointer);
// As lua_touserdata, but a boxed pointer gives the pointer it carries.
void* toUserData(lua_State* L, int index);

// One pointer per interpreter for its owner; the binding never reads it.
void setGlobalUserData(lua_State* L, void* pointer);
void* getGlobalUserData(lua_State* L);

// Pushes the value at a stack index; an index below -40000 reads the
// registry's integer key (-40000 - index) by raw lookup.
void pushIndex(lua_State* L, int index);

// A new coroutine thread bound to a child state of the parent's state; the
// entry behind coroutine.create and coroutine.wrap.
lua_State* newThread(lua_State* pParentLuaState);

} // namespace talc
