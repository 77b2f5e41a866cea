// Tables and calls through value handles: reads, assignments, native functions, traversal.
#include "talc/Object.h"

#include "talc/Misc.h"
#include "talc/Object_c.h"
#include "talc/Report_c.h"

#include <cstring>
#include <string>

namespace talc {

namespace {

constexpr const char* kModule = kObjectModule; // reports name the handle module

// The C function behind closures made by setFunction. Upvalue 1 holds the bytes of the native
// function pointer, so the caller's own upvalues start at 2. The state passed on is the one bound
// to the calling thread, which can be a coroutine's and not the state the function was registered
// through.
int trampoline(lua_State* L)
{
    Function function;
    std::memcpy(&function, lua_touserdata(L, lua_upvalueindex(1)), sizeof function);
    return function(State::fromLuaState(L));
}

} // namespace

// ---- reads ------------------------------------------------------------------

template <class PushKey> Object Object::rawRead(PushKey pushKey) const
{
    // Callers check the state first, because Access dereferences it.
    Access access(_pState);
    // lua_rawget may only be used on a table, so any other value gives nil here without touching
    // the stack.
    if (_type != kTypeTable)
        return Object(_pState);
    pushValue(access.L);
    pushKey(access.L);
    lua_rawget(access.L, -2);
    // The result is anchored from the stack top before access goes out of scope and sets the
    // height back.
    return Object(_pState, -1);
}

Object Object::get(const char* name) const
{
    if (!checkState(__LINE__))
        return Object();
    // A null name gives nil in this state, whereas a handle without a state gives a detached one.
    if (!name)
        return Object(_pState);
    return rawRead([name](lua_State* L) { lua_pushstring(L, name); });
}

Object Object::get(std::int32_t index) const
{
    if (!checkState(__LINE__))
        return Object();
    // Only reports; the read goes on, and rawRead gives nil for a value that is no table.
    TALC_CHECK(kModule, _type == kTypeTable, "(((pLuaObj)->tt) == 5)");
    return rawRead([index](lua_State* L) { lua_pushnumber(L, index); });
}

Object Object::get(const Object& key) const
{
    if (!checkState(__LINE__))
        return Object();
    return rawRead([&key](lua_State* L) { key.pushValue(L); });
}

Object Object::get(const StackSlot& key) const
{
    if (!checkState(__LINE__))
        return Object();
    // Resolved before rawRead pushes the table: with three values on the stack, -1 means slot 3,
    // but after the push it would mean the table itself.
    int index = absoluteIndex(_pState->_pLuaState, key.index);
    return rawRead([index](lua_State* L) { pushIndex(L, index); });
}

Object Object::lookup(std::int32_t index) const
{
    if (!checkState(__LINE__))
        return Object();
    Access access(_pState);
    pushValue(access.L);
    lua_pushnumber(access.L, index);
    // There is no type test as in rawRead: a value other than a table is indexed through its
    // metatable, and one that cannot be indexed raises an interpreter error out of this call.
    lua_gettable(access.L, -2);
    return Object(_pState, -1);
}

Object Object::lookup(const Object& key) const
{
    if (!checkState(__LINE__))
        return Object();
    Access access(_pState);
    pushValue(access.L);
    key.pushValue(access.L);
    lua_gettable(access.L, -2);
    return Object(_pState, -1);
}

Object Object::lookup(const StackSlot& key) const
{
    if (!checkState(__LINE__))
        return Object();
    Access access(_pState);
    // Made absolute before the next push shifts what a negative index refers to.
    int index = absoluteIndex(access.L, key.index);
    pushValue(access.L);
    pushIndex(access.L, index);
    lua_gettable(access.L, -2);
    return Object(_pState, -1);
}

// Follows the path one raw get at a time: "a.2.b" reads the key "a", then the integer key 2, then
// "b". An empty segment, as in "a..b", reads the empty string as a key.
Object Object::getPath(const char* path) const
{
    if (!checkState(__LINE__))
        return Object();
    Object current(*this);
    if (!path)
        return Object(_pState);
    std::string buffer(path);
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = buffer.find('.', start);
        bool last = dot == std::string::npos;
        std::string segment = buffer.substr(start, last ? std::string::npos : dot - start);
        double number;
        // The dot always separates, so "1.5" means key 1 and then key 5, not a fraction.
        if (textToNumber(segment.c_str(), &number))
            current = current.get(truncateToInt32(number));
        else
            current = current.get(segment.c_str());
        if (last)
            return current;
        // Stops at the first missing step; going on would make get report a non-table for each
        // numeric segment that follows.
        if (current._type == kTypeNil)
            return Object(_pState);
        start = dot + 1;
    }
}

// ---- assignments ------------------------------------------------------------

template <class PushKey, class PushValue> void Object::assignKey(int line, PushKey pushKey, PushValue pushNewValue)
{
    // Every assignment ends here. The line comes from the public method, so that a report names
    // that method's line and not this template's. A value that is not a table is reported but
    // still assigned to, which lets __newindex of a userdata work; only a missing state stops the
    // call.
    if (!(_pState && _type == kTypeTable))
        reportFailedCheck(kModule, line, "_pState && isTable()");
    if (!_pState)
        return;
    Access access(_pState);
    pushValue(access.L);
    pushKey(access.L);
    pushNewValue(access.L);
    // lua_settable expects the table below the key and the key below the value, hence the order of
    // the three pushes.
    lua_settable(access.L, -3);
}

namespace {
// These small factories return functions that push one key or value once assignKey has the thread
// locked. A name used as a key must not be null: lua_pushstring would push nil, which a table
// refuses as a key with an error.
auto nameKey(const char* name)
{
    return [name](lua_State* L) { lua_pushstring(L, name); };
}
auto indexKey(std::int32_t index)
{
    return [index](lua_State* L) { lua_pushnumber(L, index); };
}
auto boolValue(bool value)
{
    return [value](lua_State* L) { lua_pushboolean(L, value); };
}
// Serves the integer and double overloads alike, as a double holds every 32-bit integer exactly.
auto numberValue(double value)
{
    return [value](lua_State* L) { lua_pushnumber(L, value); };
}
// Null text pushes nil, and assigning nil removes a key. erase relies on this, so it is an
// ordinary assignment that __newindex sees when the key is absent.
auto textValue(const char* text)
{
    return [text](lua_State* L) {
        if (text)
            lua_pushstring(L, text);
        else
            lua_pushnil(L);
    };
}
auto boxValue(void* pointer)
{
    return [pointer](lua_State* L) { pushPointer(L, pointer); };
}
auto lightValue(void* pointer)
{
    return [pointer](lua_State* L) { lua_pushlightuserdata(L, pointer); };
}
} // namespace

// Captures by reference, which is enough because assignKey runs the function before the caller
// returns. It is used for values as well as keys.
#define TALC_KEY_OF_OBJECT(key) [&key](lua_State* L) { key.pushValue(L); }

void Object::set(const char* name, bool value) { assignKey(__LINE__, nameKey(name), boolValue(value)); }
void Object::set(const char* name, std::int32_t value) { assignKey(__LINE__, nameKey(name), numberValue(value)); }
void Object::set(const char* name, double value) { assignKey(__LINE__, nameKey(name), numberValue(value)); }
void Object::set(const char* name, const char* text) { assignKey(__LINE__, nameKey(name), textValue(text)); }
void Object::set(const char* name, const Object& value)
{
    assignKey(__LINE__, nameKey(name), TALC_KEY_OF_OBJECT(value));
}
void Object::set(std::int32_t index, bool value) { assignKey(__LINE__, indexKey(index), boolValue(value)); }
void Object::set(std::int32_t index, std::int32_t value) { assignKey(__LINE__, indexKey(index), numberValue(value)); }
void Object::set(std::int32_t index, double value) { assignKey(__LINE__, indexKey(index), numberValue(value)); }
void Object::set(std::int32_t index, const char* text) { assignKey(__LINE__, indexKey(index), textValue(text)); }
void Object::set(std::int32_t index, const Object& value)
{
    assignKey(__LINE__, indexKey(index), TALC_KEY_OF_OBJECT(value));
}
void Object::set(const Object& key, bool value) { assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), boolValue(value)); }
void Object::set(const Object& key, std::int32_t value)
{
    assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), numberValue(value));
}
void Object::set(const Object& key, double value) { assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), numberValue(value)); }
void Object::set(const Object& key, const char* text) { assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), textValue(text)); }
void Object::set(const Object& key, const Object& value)
{
    assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), TALC_KEY_OF_OBJECT(value));
}
void Object::setPointer(const char* name, void* pointer) { assignKey(__LINE__, nameKey(name), boxValue(pointer)); }
void Object::setPointer(std::int32_t index, void* pointer) { assignKey(__LINE__, indexKey(index), boxValue(pointer)); }
void Object::setPointer(const Object& key, void* pointer)
{
    assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), boxValue(pointer));
}
void Object::setLightUserData(const char* name, void* pointer)
{
    assignKey(__LINE__, nameKey(name), lightValue(pointer));
}
void Object::setLightUserData(const Object& key, void* pointer)
{
    assignKey(__LINE__, TALC_KEY_OF_OBJECT(key), lightValue(pointer));
}
void Object::erase(const char* name) { assignKey(__LINE__, nameKey(name), textValue(nullptr)); }
void Object::erase(std::int32_t index) { assignKey(__LINE__, indexKey(index), textValue(nullptr)); }

void Object::removeField(const char* name)
{
    // Checking here first means a handle without a state never gets to the report in assignKey.
    if (checkState(__LINE__))
        erase(name);
}

#undef TALC_KEY_OF_OBJECT

template <class PushKey>
Object Object::createTableAt(PushKey pushKey, std::int32_t arraySize, std::int32_t hashLog2)
{
    if (!checkState(__LINE__))
        return Object();
    // The handle keeps the new table alive between the two steps, after access has dropped it from
    // the stack and before assignKey stores it.
    Object table(_pState);
    {
        Access access(_pState);
        // Clamped so that the shift stays defined: 3 asks for 8 slots, -1 for 1, and 40 for 2^26.
        int log2 = hashLog2 < 0 ? 0 : (hashLog2 > 26 ? 26 : hashLog2);
        lua_createtable(access.L, arraySize > 0 ? arraySize : 0, 1 << log2);
        table.take(_pState, -1);
    }
    assignKey(__LINE__, pushKey, [&table](lua_State* L) { table.pushValue(L); });
    return table;
}

Object Object::createTable(const char* name, std::int32_t arraySize, std::int32_t hashLog2)
{
    return createTableAt(nameKey(name), arraySize, hashLog2);
}

Object Object::createTable(std::int32_t index, std::int32_t arraySize, std::int32_t hashLog2)
{
    return createTableAt(indexKey(index), arraySize, hashLog2);
}

Object Object::createTable(const Object& key, std::int32_t arraySize, std::int32_t hashLog2)
{
    return createTableAt([&key](lua_State* L) { key.pushValue(L); }, arraySize, hashLog2);
}

// ---- native functions -------------------------------------------------------

void Object::setCClosure(const char* name, CFunction function, std::int32_t count)
{
    if (!checkState(__LINE__))
        return;
    lua_State* L = _pState->_pLuaState;
    Object closure(_pState);
    {
        // Only the lock is taken, not an Access, because lua_pushcclosure consumes the caller's
        // upvalues. With five values and a count of 2, three must remain afterwards; a stack guard
        // would set the height back to five and fill in two nils.
        InterpreterLock lock(L);
        lua_pushcclosure(L, function, count); // takes the top `count` values
        closure.take(_pState, -1);
        // By now the handle has its own anchor, so the closure can leave the stack.
        lua_pop(L, 1);
    }
    set(name, closure);
}

void Object::setFunction(const char* name, Function function, std::int32_t count)
{
    if (!checkState(__LINE__))
        return;
    lua_State* L = _pState->_pLuaState;
    Object closure(_pState);
    {
        InterpreterLock lock(L);
        lua_checkstack(L, 2);
        // The pointer's bytes are copied into a userdata, which lives as long as the closure that
        // holds it. trampoline copies them out the same way.
        void* holder = lua_newuserdata(L, sizeof function);
        std::memcpy(holder, &function, sizeof function);
        // With a count of 2 the stack a, b, holder becomes holder, a, b, and the closure then
        // takes three upvalues.
        lua_insert(L, -(count + 1)); // the holder becomes upvalue 1
        lua_pushcclosure(L, trampoline, count + 1);
        closure.take(_pState, -1);
        lua_pop(L, 1);
    }
    set(name, closure);
}

// ---- table library calls ----------------------------------------------------

void Object::callTableLibrary(const char* function, bool hasPosition, std::int32_t position, const Object* value)
{
    if (!checkState(__LINE__))
        return;
    Access access(_pState);
    lua_State* L = access.L;
    // These reads take the interpreter lock again while access holds it, so the lock has to be one
    // that a thread can enter twice. Both reads are raw, and a missing library ends as a nil
    // funcObj.
    Object funcObj = _pState->getGlobal("table").get(function);
    // Only reports; calling a value that is not a function then fails inside lua_pcall, which
    // catches the error.
    TALC_CHECK(kModule, funcObj._type == kTypeFunction, "funcObj.isFunction()");
    // A script's "_ALERT" receives the error message of a failing call.
    lua_pushliteral(L, "_ALERT");
    lua_gettable(L, LUA_GLOBALSINDEX);
    // The handler has to lie below the function and its arguments, so it is pushed first and
    // remembered by its absolute index.
    int handler = lua_gettop(L);
    funcObj.pushValue(L);
    pushValue(L);
    int arguments = 1;
    if (hasPosition) {
        lua_pushnumber(L, position);
        ++arguments;
    }
    if (value) {
        value->pushValue(L);
        ++arguments;
    }
    // Whatever the call leaves, results or an error value, is dropped when access sets the stack
    // height back.
    lua_pcall(L, arguments, LUA_MULTRET, handler); // the status is not looked at
}

// Without a position the library appends the value at the end.
void Object::insert(const Object& value) { callTableLibrary("insert", false, 0, &value); }
void Object::insert(std::int32_t position, const Object& value) { callTableLibrary("insert", true, position, &value); }
// With no comparison function passed, the library orders the entries by the script operator "<".
void Object::sort() { callTableLibrary("sort", false, 0, nullptr); }
void Object::remove(std::int32_t position) { callTableLibrary("remove", true, position, nullptr); }

// ---- counting and traversal -------------------------------------------------

std::int32_t Object::getLength() const
{
    // A missing state or another type counts as empty, with no report.
    if (!_pState || _type != kTypeTable)
        return 0;
    Access access(_pState);
    lua_State* L = access.L;
    pushValue(L);
    std::int32_t count = 0;
    lua_pushnil(L);
    // Counts by walking the whole table, so the cost grows with its size; a table with the keys 1,
    // 2 and "x" gives 3.
    while (lua_next(L, -2)) {
        ++count;
        // Pops the value only, since lua_next needs the key to find the next entry.
        lua_pop(L, 1);
    }
    return count;
}

// A nil key starts the traversal; otherwise the key must be one from this table, or lua_next
// raises an error. On false, key and value keep what they had. Assigning to absent keys during a
// traversal makes its order undefined.
bool tableNext(State* state, const Object& table, Object& key, Object& value)
{
    if (!state || !table._pState || table._type != kTypeTable)
        return false;
    Access access(state);
    lua_State* L = access.L;
    table.pushValue(L);
    key.pushValue(L);
    if (!lua_next(L, -2))
        return false;
    // The handles may belong to another state, so each moves to this one before it takes its
    // value.
    key.moveTo(state);
    key.take(state, -2);
    value.moveTo(state);
    value.take(state, -1);
    return true;
}

std::int32_t tableMaxIndex(lua_State* L, int index)
{
    InterpreterLock lock(L);
    // Declared after the lock, so the stack is set back while the lock is still held. It also
    // cleans up for the early returns.
    StackGuard guard(L);
    // Must be absolute, as the pushes below would shift a negative index.
    index = absoluteIndex(L, index);
    if (lua_type(L, index) != LUA_TTABLE)
        return 0;
    lua_checkstack(L, 4);
    lua_pushliteral(L, "n");
    lua_rawget(L, index);
    // A numeric "n" wins over the keys, even when it is smaller, and loses its fraction: 2.9 gives
    // 2.
    if (lua_type(L, -1) == LUA_TNUMBER)
        return truncateToInt32(lua_tonumber(L, -1));
    lua_pop(L, 1);
    // Starting at 0 means that a table without positive number keys gives 0.
    double largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
        // The type test keeps out text keys such as "12", which lua_tonumber would convert.
        // Fractional keys do count: 1, 2 and 7.5 give 7 after truncation.
        if (lua_type(L, -2) == LUA_TNUMBER && lua_tonumber(L, -2) > largest)
            largest = lua_tonumber(L, -2);
        lua_pop(L, 1);
    }
    return truncateToInt32(largest);
}

int getTop(lua_State* L)
{
    return lua_gettop(L);
}

// Keeps the address of the table handle, which must therefore outlive the iterator. With rewind
// the iterator already stands on the first entry, to be read before next(); without it, the first
// next() fetches that entry.
TableIterator::TableIterator(const Object& table, bool rewind)
    : _pTable(&table), _key(table.state()), _value(table.state())
{
    if (rewind)
        this->rewind();
}

void TableIterator::rewind()
{
    // A nil key makes tableNext start over. For an empty table _end is set at once.
    _key.assignNil(_pTable->state());
    _end = !tableNext(_pTable->state(), *_pTable, _key, _value);
}

bool TableIterator::next()
{
    // Once ended, the iterator stays so until rewind, and key() and value() still give the last
    // entry it reached.
    if (!_end)
        _end = !tableNext(_pTable->state(), *_pTable, _key, _value);
    return !_end;
}

StackGuard::StackGuard(lua_State* L) : _L(L), _top(lua_gettop(L)) {}

StackGuard::~StackGuard()
{
    // Restores the height, not the contents: extra values are dropped, but values popped below the
    // old height come back as nil.
    lua_settop(_L, _top);
}

} // namespace talc
