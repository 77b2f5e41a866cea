// Value handles: anchoring values, type tests, getters, conversions, metatables.
#include "talc/Object.h"

#include <cstdio>

#include "talc/Misc.h"
#include "talc/Object_c.h"
#include "talc/Report_c.h"

namespace talc {

namespace {
constexpr const char* kModule = kObjectModule;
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

float Object::asNumber() const
{
    double value = 0.0;
    if (_type == kTypeNumber)
        return static_cast<float>(_value.number);
    if (_type == kTypeString && textToNumber(_value.chars, &value))
        return static_cast<float>(value);
    return 0.0f;
}

const char* Object::asString()
{
    if (_type == kTypeString)
        return _value.chars;
    if (_type != kTypeNumber || !_pState)
        return nullptr;
    // The binding's number text: five significant digits of its float, whatever precision
    // the interpreter computes in (its own tostring gives fourteen).
    char text[32];
    std::snprintf(text, sizeof text, "%.5g", static_cast<double>(static_cast<float>(_value.number)));
    Access access(_pState);
    lua_pushstring(access.L, text);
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

} // namespace talc
