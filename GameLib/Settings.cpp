// The settings object: running the configuration script and answering look-ups.
#include "GameLib/Settings.h"

#include "talc/Object.h"
#include "talc/State.h"
#include "win32/RegularFile.h"

#include <lua.hpp>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace glb {

namespace {

constexpr const char* kAbsentText = "dummy";

constexpr const char* kInstructionKey = "glb.Settings.instructions";

void stopLongScript(lua_State* L, lua_Debug*)
{
    // From here on every instruction raises again, so a script that catches the error (pcall)
    // is stopped at its next step instead of starting over.
    lua_sethook(L, stopLongScript, LUA_MASKCOUNT, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, kInstructionKey);
    const lua_Integer limit = lua_tointeger(L, -1);
    lua_pop(L, 1);
    luaL_error(L, "the script ran past %d instructions without ending", int(limit));
}

// What the base library offers that a configuration needs none of: the calls that run another
// chunk (source or compiled: a compiled one runs unverified); coroutines, whose threads would
// each keep their own instruction count past the bound; and what runs script code with the
// count off (xpcall's handler, a proxy's __gc) or steers the collector that runs it.
constexpr const char* kRemovedGlobals[] = {"dofile",   "load",           "loadfile", "loadstring", "coroutine",
                                           "newproxy", "collectgarbage", "gcinfo",   "xpcall"};

// Watches the thread that runs the script from outside the interpreter, on that thread's own
// processor clock (time the machine gives other work does not count). Past the bound, or on a
// stop request, the process ends at once: the script may be anywhere, even where no error can
// be raised, so nothing is unwound.
class RunWatch {
public:
    RunWatch(const std::string& fileName, const Settings::Bounds& bounds)
        : _fileName(fileName), _bounds(bounds)
    {
        _haveClock = pthread_getcpuclockid(pthread_self(), &_clock) == 0;
        _start = cpuSeconds();
        _thread = std::thread([this] { watch(); });
    }
    ~RunWatch()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _done = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

private:
    double cpuSeconds() const
    {
        timespec t{};
        if (!_haveClock || clock_gettime(_clock, &t) != 0)
            return 0;
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    void watch()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return _done; })) {
            if (_bounds.stopRequested && _bounds.stopRequested()) {
                std::fprintf(stderr, "%s: stopped by a signal while the script ran; not starting\n", _fileName.c_str());
                _exit(0);
            }
            if (cpuSeconds() - _start > _bounds.cpuSeconds) {
                std::fprintf(stderr, "%s: the script ran past %g s of processor time without ending; not starting\n",
                             _fileName.c_str(), _bounds.cpuSeconds);
                _exit(1);
            }
        }
    }

    const std::string _fileName;
    const Settings::Bounds _bounds;
    clockid_t _clock{};
    bool _haveClock = false;
    double _start = 0;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::thread _thread;
};

// The script as text. A precompiled chunk is refused: the interpreter runs one unverified,
// so a damaged one can corrupt memory instead of failing.
bool readSource(const char* fileName, std::size_t limit, std::string* source, std::string* error)
{
    std::string refused;
    std::FILE* file = win32::openRegularStream(fileName, &refused);
    if (!file) {
        *error = !refused.empty() ? refused : std::string("cannot open ") + fileName + ": " + std::strerror(errno);
        return false;
    }
    char block[4096];
    std::size_t got = 0;
    bool tooLarge = false;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        source->append(block, got);
        if (source->size() > limit) {
            tooLarge = true;
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge) {
        *error = std::string(fileName) + (failed ? ": cannot be read" : ": is too large for a configuration script");
        return false;
    }
    // As loadfile does: a first line starting with '#' is skipped (its line feed kept, so
    // line numbers hold), and what follows it decides between text and a chunk.
    std::size_t start = 0;
    if (!source->empty() && (*source)[0] == '#') {
        source->erase(0, std::min(source->find('\n'), source->size()));
        start = 1;
    }
    if (source->size() > start && (*source)[start] == LUA_SIGNATURE[0]) {
        *error = std::string(fileName) + ": is a precompiled chunk, not Lua source text";
        return false;
    }
    return true;
}

// The numeric settings a working cabinet can run with. A value outside its range is named and
// replaced by the fallback, the project configuration's own value. Integer settings are judged
// as the readers take them, truncated toward zero.
struct Range {
    const char* key;
    double low, high;
    double fallback;
    bool integer;
};
constexpr Range kRanges[] = {
    {"ScreenWidth", 1, 8192, 1280, true},
    {"ScreenHeight", 1, 8192, 1024, true},
    {"DrawScale", 0.01, 16, 1.0, false},
    {"Aspect", 0.1, 10, 1.25, false},
    {"Fps", 0, 120, 1, true},  // 1: 30 frames a second; 0 and the rest: 60
    {"InverseScreen", 0, 3, 0, true},  // two bits, one per render target
    {"ScreenMode", 0, 1, 0, true},
    {"UsePf", 0, 1, 0, true},
    {"IOBoardComPort", 0, 255, 0, true},  // serial port numbers, COM1 to COM255; 0: not used
    {"CPBoardComPort", 0, 255, 0, true},
    {"TouchPanelComPort", 0, 255, 0, true},
    {"ApplicationMajorNo", 0, 255, 0, true},  // one byte each in the version record
    {"ApplicationMinorNo", 0, 255, 0, true},
    {"ApplicationPatchNo", 0, 255, 0, true},
};

const Range* rangeOf(const std::string& key)
{
    for (const Range& r : kRanges)
        if (key == r.key)
            return &r;
    return nullptr;
}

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
    if (!_state) {
        _state = talc::State::create(talc::kLibBase | talc::kLibTable, false);
        if (!_state)
            return false;
        lua_State* L = _state->_pLuaState;
        for (const char* name : kRemovedGlobals) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
    }
    return true;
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
    std::string source;
    if (!readSource(fileName, _bounds.memory, &source, &_lastError))
        return false;
    lua_State* L = _state->_pLuaState;
    int top = lua_gettop(L);
    const std::string chunkName = std::string("@") + fileName; // messages name the file, as loadfile's do
    if (luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str()) != 0) {
        const char* message = lua_tostring(L, -1);
        _lastError = message ? message : "cannot load the script";
        lua_settop(L, top);
        return false;
    }
    // Bounded in steps and memory, so that a script that loops or grows for ever stops the
    // start-up with a reason instead of holding it without a word.
    _state->setMemoryLimit(_state->memoryInUse() + _bounds.memory);
    lua_pushinteger(L, _bounds.instructions);
    lua_setfield(L, LUA_REGISTRYINDEX, kInstructionKey);
    if (_bounds.instructions > 0)
        lua_sethook(L, stopLongScript, LUA_MASKCOUNT, _bounds.instructions);
    int status = 0;
    {
        RunWatch watch(fileName, _bounds);
        status = lua_pcall(L, 0, 0, 0);
    }
    lua_sethook(L, nullptr, 0, 0);
    _state->setMemoryLimit(0); // reading the table must not fail outside a protected call
    if (status != 0) {
        const char* message = lua_tostring(L, -1);
        if (status == LUA_ERRMEM)
            _lastError = std::string(fileName) + ": the script needs more than " +
                         std::to_string(_bounds.memory >> 20) + " MiB of memory";
        else
            _lastError = message ? message : "the script failed"; // the caller reports it, once
        lua_settop(L, top);
        return false;
    }
    lua_settop(L, top);
    const std::string previous = _fileName;
    _fileName = fileName; // the reports of the reading name the file
    if (!readTable()) {
        _fileName = previous;
        _lastError = std::string(fileName) + ": the script leaves no table \"Settings\"";
        return false;
    }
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
    _numbers.clear();
    _texts.clear();
    _reported.clear();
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
            float number = value.toFloat();
            if (const Range* range = rangeOf(name)) {
                const double given = range->integer ? std::trunc(value.toNumber()) : value.toNumber();
                if (!(given >= range->low && given <= range->high)) { // NaN too
                    std::fprintf(stderr, "%s: the setting \"%s\" is %.15g, outside %g to %g; %g is used instead\n",
                                 _fileName.empty() ? "settings" : _fileName.c_str(), name.c_str(), value.toNumber(),
                                 range->low, range->high, range->fallback);
                    integer = std::int32_t(range->fallback);
                    number = float(range->fallback);
                }
            }
            _ints[name] = integer;
            _words[name] = static_cast<std::uint32_t>(integer);
            _floats[name] = number;
            _numbers[name] = std::to_string(integer);
        } else if (value.isString()) {
            _strings[name] = std::string(value.toString(), value.toStringLength());
            _texts[name] = "\"" + _strings[name] + "\"";
        } else {
            // A flag or a table where a number or a text belongs: neither reading takes it.
            _numbers[name] = _texts[name] = "a flag or a table";
        }
    }
    return true;
}

// A key the script gives with the wrong type reads as absent; the first reading says so with
// the key's name, so that a mistyped setting is not silently the default.
void Settings::rejectWrongType(const char* key, bool wantNumber) const
{
    if (!key)
        return;
    const auto& seen = wantNumber ? _texts : _numbers;
    const auto it = seen.find(std::string_view(key));
    if (it == seen.end() || (wantNumber ? _ints.count(it->first) : _strings.count(it->first)) != 0)
        return;
    if (!_reported.insert(it->first).second)
        return;
    std::fprintf(stderr, "%s: the setting \"%s\" must be %s, not %s; it is left at its default\n",
                 _fileName.empty() ? "settings" : _fileName.c_str(), key, wantNumber ? "a number" : "a text",
                 it->second.c_str());
}

bool Settings::getString(const char* key, std::string& out) const
{
    if (find(_strings, key, out))
        return true;
    rejectWrongType(key, false);
    return false;
}

bool Settings::getIntTo(const char* key, std::int32_t& out) const
{
    if (find(_ints, key, out))
        return true;
    rejectWrongType(key, true);
    return false;
}

bool Settings::getU32To(const char* key, std::uint32_t& out) const
{
    if (find(_words, key, out))
        return true;
    rejectWrongType(key, true);
    return false;
}

bool Settings::getBool(const char* key) const
{
    return getInt(key) != 0;
}

std::int32_t Settings::getInt(const char* key) const
{
    std::int32_t value = 0;
    getIntTo(key, value);
    return value;
}

std::uint32_t Settings::getU32(const char* key) const
{
    std::uint32_t value = 0;
    getU32To(key, value);
    return value;
}

float Settings::getFloat(const char* key) const
{
    float value = 0.0f;
    if (!find(_floats, key, value))
        rejectWrongType(key, true);
    return value;
}

std::string Settings::getStringValue(const char* key) const
{
    std::string value;
    if (!getString(key, value))
        return kAbsentText;
    return value;
}

} // namespace glb
