// The settings object: running the configuration script and answering look-ups.
#include "GameLib/Settings.h"

#include "talc/Object.h"
#include "talc/State.h"

#include <lua.hpp>

#include <string_view>

namespace glb {

namespace {

constexpr const char* kAbsentText = "dummy";

template <class Map, class Value> bool find(const Map& map, const char* key, Value& out)
{
    if (!key)
        return false;
    auto it = map.find(std::string_view(key)); // no allocation per look-up
    if (it == map.end())
        return false;
    out = it->second;
    return true;
}

} // namespace

Settings::~Settings()
{
    destroyState();
}

bool Settings::createState()
{
    if (!_state)
        _state = talc::State::create(talc::kLibBase | talc::kLibTable, false);
    return _state != nullptr;
}

bool Settings::destroyState()
{
    talc::State::destroy(_state);
    _state = nullptr;
    return true;
}

bool Settings::load(const char* fileName)
{
    if (!_state) {
        _lastError = "no script state";
        return false;
    }
    lua_State* L = _state->_pLuaState;
    int top = lua_gettop(L);
    if (luaL_loadfile(L, fileName) != 0) {
        const char* message = lua_tostring(L, -1);
        _lastError = message ? message : "cannot load the script";
        lua_settop(L, top);
        return false;
    }
    if (lua_pcall(L, 0, 0, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        _lastError = message ? message : "the script failed";
        ore::Platform::print("error : %s\n", _lastError.c_str());
        lua_settop(L, top);
        return false;
    }
    lua_settop(L, top);
    if (!readTable()) {
        _lastError = std::string(fileName) + ": the script leaves no table \"Settings\"";
        return false;
    }
    _fileName = fileName;
    _lastError.clear();
    return true;
}

bool Settings::readTable()
{
    if (!_state)
        return false;
    talc::StackGuard guard(_state->_pLuaState);
    talc::Object table = _state->getGlobal("Settings");
    if (!table.isTable())
        return false;
    std::int32_t count = table.getLength();
    _strings.clear();
    _ints.clear();
    _floats.clear();
    _words.clear();
    for (std::int32_t i = 1; i <= count; ++i) {
        // Elements that are not {key, value} pairs with a text key are skipped.
        talc::Object element = table.get(i);
        if (!element.isTable())
            continue;
        talc::Object key = element.get(1);
        if (!key.isString())
            continue;
        std::string name(key.toString(), key.toStringLength());
        talc::Object value = element.get(2);
        if (value.isNumber()) {
            std::int32_t integer = value.toInteger();
            _ints[name] = integer;
            _words[name] = static_cast<std::uint32_t>(integer);
            _floats[name] = value.toFloat();
        } else if (value.isString()) {
            _strings[name] = std::string(value.toString(), value.toStringLength());
        }
    }
    return true;
}

bool Settings::getString(const char* key, std::string& out) const
{
    return find(_strings, key, out);
}

bool Settings::getIntTo(const char* key, std::int32_t& out) const
{
    return find(_ints, key, out);
}

bool Settings::getU32To(const char* key, std::uint32_t& out) const
{
    return find(_words, key, out);
}

bool Settings::getBool(const char* key) const
{
    return getInt(key) != 0;
}

std::int32_t Settings::getInt(const char* key) const
{
    std::int32_t value = 0;
    find(_ints, key, value);
    return value;
}

std::uint32_t Settings::getU32(const char* key) const
{
    std::uint32_t value = 0;
    find(_words, key, value);
    return value;
}

float Settings::getFloat(const char* key) const
{
    float value = 0.0f;
    find(_floats, key, value);
    return value;
}

std::string Settings::getStringValue(const char* key) const
{
    std::string value;
    if (!find(_strings, key, value))
        return kAbsentText;
    return value;
}

} // namespace glb
