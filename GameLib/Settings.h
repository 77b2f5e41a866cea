// The settings object: the configuration script's "Settings" table, by key.
#pragma once

#include "basalt/Platform.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace talc {
class State;
}

namespace glb {

// Filled once from the configuration script, then read by key. A number in
// the script is readable as signed, unsigned and float; a string as text.
// Missing keys read as 0, 0.0, false or "dummy"; so does a key given with
// the other type (or as neither), which the first reading names on stderr.
// A number outside what a cabinet can run with is named on stderr when the
// script is read, and the project configuration's value is read instead.
class Settings : public ore::Platform {
public:
    Settings() = default;
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // What one run of the script may take. The instruction count stops an ordinary loop with a
    // reason the caller reports. The processor time is watched by a thread outside the
    // interpreter, which nothing the script runs (a handler or a collector call the count does
    // not see) can reach: past it, or when stopRequested answers true, the process ends there,
    // the file and the bound named on stderr.
    struct Bounds {
        std::int32_t instructions = 10'000'000; // 0: no count (the processor time alone)
        std::size_t memory = std::size_t(32) << 20;
        double cpuSeconds = 10;
        bool (*stopRequested)() = nullptr;
    };
    void setBounds(const Bounds& bounds) { _bounds = bounds; }

    bool createState();
    bool destroyState();
    // Runs the script and reads its table; false when the script is missing
    // or fails, or leaves no "Settings" table (lastError() says why).
    bool load(const char* fileName);
    bool readTable();

    bool getString(const char* key, std::string& out) const;
    bool getIntTo(const char* key, std::int32_t& out) const;
    bool getU32To(const char* key, std::uint32_t& out) const;
    bool getBool(const char* key) const;
    std::int32_t getInt(const char* key) const;
    std::uint32_t getU32(const char* key) const;
    float getFloat(const char* key) const;
    std::string getStringValue(const char* key) const;

    const std::string& getFileName() const { return _fileName; }
    const std::string& lastError() const { return _lastError; }

private:
    void rejectWrongType(const char* key, bool wantNumber) const;

    Bounds _bounds;
    talc::State* _state = nullptr;
    std::string _fileName; // the script last loaded with success
    std::map<std::string, std::string, std::less<>> _strings;
    std::map<std::string, std::int32_t, std::less<>> _ints;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, std::uint32_t, std::less<>> _words;
    // What the script gave for each key, as the reports quote it, by the kind that was given.
    std::map<std::string, std::string, std::less<>> _numbers, _texts;
    mutable std::set<std::string, std::less<>> _reported; // keys already reported as mistyped
    std::string _lastError;
};

} // namespace glb
