// Value handles: anchoring values, type tests, getters, table access and calls.
#include "talc/Object.h"

#include "talc/Interp_c.h"
#include "talc/Misc.h"
#include "talc/Report_c.h"
#include "talc/State.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace talc {

namespace {

constexpr const char* kModule = "..\\..\\src\\talc\\Object";
constexpr std::int32_t kNoAnchor = -2; // LUA_NOREF

bool isCollectable(std::int32_t type)
{
    return type >= kTypeString;
}

// Truncation toward zero, carried through 64 bits and wrapped to 32 so that
// negative numbers and numbers up to 2^32 keep their bit pattern.
std::int32_t truncateToInt32(double value)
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
bool textToNumber(const char* text, double* out)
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

int trampoline(lua_State* L)
{
    Function function;
    std::memcpy(&function, lua_touserdata(L, lua_upvalueindex(1)), sizeof function);
    return function(State::fromLuaState(L));
}

} // namespace

// ---- life cycle -------------------------------------------------------------

Object::Object(State* state)
{
    join(state);
}

Object::Object(State* state, int index)
{
    join(state);
    if (!_pState || !state->_pLuaState)
        return;
    Access access(state);
    if (index > 0 && index > lua_gettop(access.L)) {
        _type = kTypeNone;
        return;
    }
    pushIndex(access.L, index);
    take(state, -1);
}

Object::Object(const StackSlot& slot) : Object(slot.state, slot.index) {}

Object::Object(const Object& other)
{
    if (!other._pState)
        return;
    join(other._pState);
    if (isCollectable(other._type)) {
        Access access(_pState);
        other.pushValue(access.L);
        take(_pState, -1);
        return;
    }
    _type = other._type;
    _value = other._value;
    _length = other._length;
}

Object& Object::operator=(const Object& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

Object& Object::operator=(const StackSlot& slot)
{
    moveTo(slot.state);
    if (!_pState)
        return *this;
    Access access(_pState);
    if (slot.index > 0 && slot.index > lua_gettop(access.L)) {
        dropValue();
        _type = kTypeNone;
        return *this;
    }
    pushIndex(access.L, slot.index);
    take(_pState, -1);
    return *this;
}

Object::~Object()
{
    leave();
}

void Object::reset()
{
    leave();
    _type = kTypeNil;
}

void Object::join(State* state)
{
    if (!TALC_CHECK(kModule, state, "pState"))
        return;
    _pState = state;
    _next = state->_head._next;
    state->_head._next = this;
    _next->_prev = this;
    _prev = &state->_head;
}

void Object::leave()
{
    if (!_pState)
        return;
    dropValue();
    _prev->_next = _next;
    _next->_prev = _prev;
    _type = kTypeNil;
    _pState = nullptr;
}

void Object::moveTo(State* state)
{
    if (_pState == state && state)
        return;
    leave();
    join(state);
}

void Object::dropValue()
{
    if (_anchor != kNoAnchor && _pState && _pState->_pLuaState) {
        lua_State* L = _pState->_pLuaState;
        InterpreterLock lock(L);
        lua_checkstack(L, 2);
        pushBindingTable(L, &kAnchorsKey, nullptr);
        luaL_unref(L, -1, _anchor);
        lua_pop(L, 1);
    }
    _anchor = kNoAnchor;
}

void Object::take(State* state, int index)
{
    lua_State* L = state->_pLuaState;
    index = absoluteIndex(L, index);
    dropValue();
    _type = lua_type(L, index);
    _length = 0;
    switch (_type) {
    case kTypeBoolean: _value.boolean = lua_toboolean(L, index) != 0; break;
    case kTypeLightUserData: _value.pointer = lua_touserdata(L, index); break;
    case kTypeNumber: _value.number = lua_tonumber(L, index); break;
    case kTypeString: {
        size_t length = 0;
        _value.chars = lua_tolstring(L, index, &length);
        _length = static_cast<std::uint32_t>(length);
        break;
    }
    case kTypeUserData: _value.pointer = lua_touserdata(L, index); break;
    case kTypeTable:
    case kTypeFunction:
    case kTypeThread: _value.pointer = const_cast<void*>(lua_topointer(L, index)); break;
    default: _value.number = 0.0; break;
    }
    if (isCollectable(_type)) {
        pushBindingTable(L, &kAnchorsKey, nullptr);
        lua_pushvalue(L, index);
        _anchor = luaL_ref(L, -2);
        lua_pop(L, 1);
    }
}

void Object::pushValue(lua_State* L) const
{
    switch (_type) {
    case kTypeBoolean: lua_pushboolean(L, _value.boolean); break;
    case kTypeLightUserData: lua_pushlightuserdata(L, _value.pointer); break;
    case kTypeNumber: lua_pushnumber(L, _value.number); break;
    default:
        if (isCollectable(_type) && _anchor != kNoAnchor) {
            pushBindingTable(L, &kAnchorsKey, nullptr);
            lua_rawgeti(L, -1, _anchor);
            lua_remove(L, -2);
        } else {
            lua_pushnil(L);
        }
        break;
    }
}

bool Object::checkState(int line) const
{
    if (_pState)
        return true;
    reportFailedCheck(kModule, line, "_pState");
    return false;
}

// ---- the assign family ------------------------------------------------------

void Object::assignNil(State* state)
{
    moveTo(state);
    dropValue();
    _type = kTypeNil;
}

void Object::assignBoolean(State* state, bool value)
{
    moveTo(state);
    if (!_pState)
        return;
    dropValue();
    _type = kTypeBoolean;
    _value.boolean = value;
}

void Object::assignInteger(State* state, std::int32_t value)
{
    assignNumber(state, static_cast<double>(value));
}

void Object::assignNumber(State* state, double value)
{
    moveTo(state);
    if (!_pState)
        return;
    dropValue();
    _type = kTypeNumber;
    _value.number = value;
}

void Object::assignString(State* state, const char* text)
{
    moveTo(state);
    if (!_pState)
        return;
    if (!text) {
        assignNil(state);
        return;
    }
    Access access(_pState);
    lua_pushstring(access.L, text);
    take(_pState, -1);
}

void Object::assignPointer(State* state, void* pointer)
{
    moveTo(state);
    if (!_pState)
        return;
    Access access(_pState);
    pushPointer(access.L, pointer);
    take(_pState, -1);
}

void Object::assignLightUserData(State* state, void* pointer)
{
    moveTo(state);
    if (!_pState)
        return;
    dropValue();
    _type = kTypeLightUserData;
    _value.pointer = pointer;
}

void Object::assignNewTable(State* state, std::int32_t arraySize, std::int32_t hashCount)
{
    moveTo(state);
    if (!_pState)
        return;
    // 2^(floor(log2 n) + 1) hash slots, one for n = 0.
    int slots = 1;
    if (hashCount > 0) {
        int log2 = 0;
        while ((hashCount >> (log2 + 1)) != 0)
            ++log2;
        slots = 1 << (log2 + 1);
    }
    Access access(_pState);
    lua_createtable(access.L, arraySize > 0 ? arraySize : 0, slots);
    take(_pState, -1);
}

void Object::assign(const Object& other)
{
    if (this == &other)
        return;
    if (!other._pState) {
        reset();
        return;
    }
    moveTo(other._pState);
    if (isCollectable(other._type)) {
        Access access(_pState);
        other.pushValue(access.L);
        take(_pState, -1);
        return;
    }
    dropValue();
    _type = other._type;
    _value = other._value;
    _length = other._length;
}

// ---- type tests -------------------------------------------------------------

std::int32_t Object::type() const
{
    checkState(__LINE__);
    return _type;
}

const char* Object::typeName() const
{
    checkState(__LINE__);
    if (_type == kTypeNone)
        return "none";
    if (_type == kTypeLightUserData)
        return "userdata";
    return lua_typename(nullptr, _type);
}

bool Object::isNil() const { return type() == kTypeNil; }
bool Object::isBoolean() const { return type() == kTypeBoolean; }
bool Object::isLightUserData() const { return type() == kTypeLightUserData; }
bool Object::isNumber() const { return type() == kTypeNumber; }
bool Object::isInteger() const { return type() == kTypeNumber; }
bool Object::isString() const { return type() == kTypeString; }
bool Object::isTable() const { return type() == kTypeTable; }
bool Object::isFunction() const { return type() == kTypeFunction; }
bool Object::isNone() const { return type() == kTypeNone; }

bool Object::isUserData() const
{
    std::int32_t t = type();
    return t == kTypeLightUserData || t == kTypeUserData;
}

bool Object::isCFunction() const
{
    if (type() != kTypeFunction || !_pState)
        return false;
    Access access(_pState);
    pushValue(access.L);
    return lua_iscfunction(access.L, -1) != 0;
}

bool Object::isNumberConvertible() const
{
    std::int32_t t = type();
    if (t == kTypeNumber)
        return true;
    double ignored;
    return t == kTypeString && textToNumber(_value.chars, &ignored);
}

bool Object::isIntegerConvertible() const
{
    return isNumberConvertible();
}

bool Object::isStringConvertible() const
{
    std::int32_t t = type();
    return t == kTypeNumber || t == kTypeString;
}

// ---- typed getters ----------------------------------------------------------

std::int32_t Object::toInteger() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeNumber, "_pState && isInteger()"))
        return 0;
    return truncateToInt32(_value.number);
}

double Object::toNumber() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeNumber, "_pState && isNumber()"))
        return 0.0;
    return _value.number;
}

float Object::toFloat() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeNumber, "_pState && isNumber()"))
        return 0.0f;
    return static_cast<float>(_value.number);
}

const char* Object::toString() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeString, "_pState && isString()"))
        return nullptr;
    return _value.chars;
}

std::uint32_t Object::toStringLength() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeString, "_pState && isString()"))
        return 0;
    return _length;
}

CFunction Object::toCFunction() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeFunction && isCFunction(), "_pState && isCFunction()"))
        return nullptr;
    Access access(_pState);
    pushValue(access.L);
    return lua_tocfunction(access.L, -1);
}

void* Object::toUserData() const
{
    if (!TALC_CHECK(kModule, _pState && (_type == kTypeLightUserData || _type == kTypeUserData),
                    "_pState && isUserData()"))
        return nullptr;
    if (_type == kTypeLightUserData)
        return _value.pointer;
    Access access(_pState);
    pushValue(access.L);
    return talc::toUserData(access.L, -1);
}

const void* Object::toPointer() const
{
    if (!TALC_CHECK(kModule, _pState, "_pState"))
        return nullptr;
    switch (_type) {
    case kTypeLightUserData:
    case kTypeUserData: return toUserData();
    case kTypeTable:
    case kTypeFunction: return _value.pointer;
    default: return nullptr;
    }
}

void* Object::toLightUserData() const
{
    if (!TALC_CHECK(kModule, _pState && _type == kTypeLightUserData, "_pState && isLightUserData()"))
        return nullptr;
    return _value.pointer;
}

bool Object::toBoolean() const
{
    TALC_CHECK(kModule, _pState && _type == kTypeBoolean, "_pState && isBoolean()");
    if (_type == kTypeNil || _type == kTypeNone)
        return false;
    return _type != kTypeBoolean || _value.boolean;
}

// ---- conversions ------------------------------------------------------------

double Object::asNumber() const
{
    double value = 0.0;
    if (_type == kTypeNumber)
        return _value.number;
    if (_type == kTypeString && textToNumber(_value.chars, &value))
        return value;
    return 0.0;
}

const char* Object::asString()
{
    if (_type == kTypeString)
        return _value.chars;
    if (_type != kTypeNumber || !_pState)
        return nullptr;
    Access access(_pState);
    pushValue(access.L);
    lua_tolstring(access.L, -1, nullptr); // the interpreter's own number format
    take(_pState, -1);
    return _value.chars;
}

std::uint32_t Object::asStringLength()
{
    return asString() ? _length : 0;
}

// ---- stack, metatables, sizes, equality -------------------------------------

StackSlot Object::push() const
{
    if (!checkState(__LINE__))
        return {nullptr, 0};
    lua_State* L = _pState->_pLuaState;
    InterpreterLock lock(L);
    lua_checkstack(L, 4);
    pushValue(L);
    return {_pState, lua_gettop(L)};
}

Object Object::getMetatable() const
{
    if (!checkState(__LINE__))
        return Object();
    Access access(_pState);
    if (_type == kTypeTable || _type == kTypeUserData) {
        pushValue(access.L);
        if (!lua_getmetatable(access.L, -1))
            return Object(_pState);
    } else {
        pushTypeTable(access.L, _type);
    }
    return Object(_pState, -1);
}

void Object::setMetatable(const Object& table)
{
    if (!checkState(__LINE__))
        return;
    Access access(_pState);
    if (_type == kTypeTable || _type == kTypeUserData) {
        pushValue(access.L);
        table.pushValue(access.L);
        if (lua_istable(access.L, -1) || lua_isnil(access.L, -1))
            lua_setmetatable(access.L, -2);
        return;
    }
    table.pushValue(access.L);
    setTypeTable(access.L, _type);
}

std::int32_t Object::getN() const
{
    if (!checkState(__LINE__) || _type != kTypeTable)
        return 0;
    Access access(_pState);
    lua_State* L = access.L;
    pushValue(L);
    lua_pushliteral(L, "n");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TNUMBER)
        return truncateToInt32(lua_tonumber(L, -1));
    pushBindingTable(L, &kSizesKey, "k");
    lua_pushvalue(L, -3);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TNUMBER)
        return truncateToInt32(lua_tonumber(L, -1));
    return static_cast<std::int32_t>(lua_objlen(L, -4));
}

void Object::setN(std::int32_t n)
{
    if (!checkState(__LINE__) || _type != kTypeTable)
        return;
    Access access(_pState);
    lua_State* L = access.L;
    pushValue(L);
    lua_pushliteral(L, "n");
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TNUMBER) { // a table that counts itself keeps its "n"
        lua_pushliteral(L, "n");
        lua_pushnumber(L, n);
        lua_rawset(L, -4);
        return;
    }
    pushBindingTable(L, &kSizesKey, "k");
    lua_pushvalue(L, -3);
    lua_pushnumber(L, n);
    lua_rawset(L, -3);
}

bool Object::equal(const Object& a, const Object& b)
{
    if (a._type != b._type)
        return false;
    if (!a._pState || !isCollectable(a._type)) {
        switch (a._type) {
        case kTypeBoolean: return a._value.boolean == b._value.boolean;
        case kTypeNumber: return a._value.number == b._value.number;
        case kTypeLightUserData: return a._value.pointer == b._value.pointer;
        default: return a._pState == nullptr || !isCollectable(a._type);
        }
    }
    Access access(a._pState);
    a.pushValue(access.L);
    b.pushValue(access.L);
    return lua_equal(access.L, -2, -1) != 0;
}

// ---- reads ------------------------------------------------------------------

template <class PushKey> Object Object::rawRead(PushKey pushKey) const
{
    Access access(_pState);
    if (_type != kTypeTable)
        return Object(_pState);
    pushValue(access.L);
    pushKey(access.L);
    lua_rawget(access.L, -2);
    return Object(_pState, -1);
}

Object Object::get(const char* name) const
{
    if (!checkState(__LINE__))
        return Object();
    if (!name)
        return Object(_pState);
    return rawRead([name](lua_State* L) { lua_pushstring(L, name); });
}

Object Object::get(std::int32_t index) const
{
    if (!checkState(__LINE__))
        return Object();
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
    int index = absoluteIndex(access.L, key.index);
    pushValue(access.L);
    pushIndex(access.L, index);
    lua_gettable(access.L, -2);
    return Object(_pState, -1);
}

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
        if (textToNumber(segment.c_str(), &number))
            current = current.get(truncateToInt32(number));
        else
            current = current.get(segment.c_str());
        if (last)
            return current;
        if (current._type == kTypeNil)
            return Object(_pState);
        start = dot + 1;
    }
}

// ---- assignments ------------------------------------------------------------

template <class PushKey, class PushValue> void Object::assignKey(int line, PushKey pushKey, PushValue pushNewValue)
{
    if (!(_pState && _type == kTypeTable))
        reportFailedCheck(kModule, line, "_pState && isTable()");
    if (!_pState)
        return;
    Access access(_pState);
    pushValue(access.L);
    pushKey(access.L);
    pushNewValue(access.L);
    lua_settable(access.L, -3);
}

namespace {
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
auto numberValue(double value)
{
    return [value](lua_State* L) { lua_pushnumber(L, value); };
}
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
    if (checkState(__LINE__))
        erase(name);
}

#undef TALC_KEY_OF_OBJECT

template <class PushKey>
Object Object::createTableAt(PushKey pushKey, std::int32_t arraySize, std::int32_t hashLog2)
{
    if (!checkState(__LINE__))
        return Object();
    Object table(_pState);
    {
        Access access(_pState);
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
        InterpreterLock lock(L);
        lua_pushcclosure(L, function, count); // takes the top `count` values
        closure.take(_pState, -1);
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
        void* holder = lua_newuserdata(L, sizeof function);
        std::memcpy(holder, &function, sizeof function);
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
    Object funcObj = _pState->getGlobal("table").get(function);
    TALC_CHECK(kModule, funcObj._type == kTypeFunction, "funcObj.isFunction()");
    // A script's "_ALERT" receives the error message of a failing call.
    lua_pushliteral(L, "_ALERT");
    lua_gettable(L, LUA_GLOBALSINDEX);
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
    lua_pcall(L, arguments, LUA_MULTRET, handler); // the status is not looked at
}

void Object::insert(const Object& value) { callTableLibrary("insert", false, 0, &value); }
void Object::insert(std::int32_t position, const Object& value) { callTableLibrary("insert", true, position, &value); }
void Object::sort() { callTableLibrary("sort", false, 0, nullptr); }
void Object::remove(std::int32_t position) { callTableLibrary("remove", true, position, nullptr); }

// ---- counting and traversal -------------------------------------------------

std::int32_t Object::getLength() const
{
    if (!_pState || _type != kTypeTable)
        return 0;
    Access access(_pState);
    lua_State* L = access.L;
    pushValue(L);
    std::int32_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        ++count;
        lua_pop(L, 1);
    }
    return count;
}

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
    key.moveTo(state);
    key.take(state, -2);
    value.moveTo(state);
    value.take(state, -1);
    return true;
}

std::int32_t tableMaxIndex(lua_State* L, int index)
{
    InterpreterLock lock(L);
    StackGuard guard(L);
    index = absoluteIndex(L, index);
    if (lua_type(L, index) != LUA_TTABLE)
        return 0;
    lua_checkstack(L, 4);
    lua_pushliteral(L, "n");
    lua_rawget(L, index);
    if (lua_type(L, -1) == LUA_TNUMBER)
        return truncateToInt32(lua_tonumber(L, -1));
    lua_pop(L, 1);
    double largest = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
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

TableIterator::TableIterator(const Object& table, bool rewind)
    : _pTable(&table), _key(table.state()), _value(table.state())
{
    if (rewind)
        this->rewind();
}

void TableIterator::rewind()
{
    _key.assignNil(_pTable->state());
    _end = !tableNext(_pTable->state(), *_pTable, _key, _value);
}

bool TableIterator::next()
{
    if (!_end)
        _end = !tableNext(_pTable->state(), *_pTable, _key, _value);
    return !_end;
}

StackGuard::StackGuard(lua_State* L) : _L(L), _top(lua_gettop(L)) {}

StackGuard::~StackGuard()
{
    lua_settop(_L, _top);
}

} // namespace talc
