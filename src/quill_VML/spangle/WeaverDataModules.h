// The data modules a script loads by number, and the spangles played from them under one root.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quill_VML/spangle/QlkSglDataControl.h"

namespace quill {

// Holds the data modules that a script addresses by number, in two stages: a load entry owns the
// opened file, and a play record owns the control from which its spangles are created. The public
// calls pick records by id through matches, and stop, pause and resume are flag masks applied by
// setFlags. The root is a raw pointer that this class does not delete.
class Spangle;


class WeaverDataModules {
public:
    struct Load {
        std::uint32_t id;
        std::unique_ptr<QlkFile> file;
        std::int32_t arg;
    };
    struct Play {
        std::uint32_t id;
        // Not deleted through this vector. An entry is null before it is first played or after its
        // spangle was erased here.
        std::vector<Spangle*> spangles;
        // Runs parallel to spangles; playModule resizes it to the same length and resets each
        // entry to {1.0f, 0}.
        std::vector<std::pair<float, std::uint32_t>> states;
        std::unique_ptr<QlkSglDataControl> control;
    };

    explicit WeaverDataModules(Spangle* root) : root(root) {}
    ~WeaverDataModules();

    void loadModule(std::uint32_t id, const char* file, std::int32_t arg);
    void unloadModule(std::int32_t id);
    void unloadAll() { unloadModule(-1); }
    std::uint32_t isLoaded(std::int32_t id) const;
    std::uint32_t hasKind(std::int32_t id, std::uint32_t kind) const;
    std::uint32_t playModule(std::int32_t id);
    std::uint32_t stopModule(std::int32_t id) { return setFlags(id, 4, true); }
    std::uint32_t pauseModule(std::int32_t id) { return setFlags(id, 0x58, true); }
    // Clears 4 and 0x58 together (0x5C), so one call undoes a stop, a pause or both.
    std::uint32_t resumeModule(std::int32_t id) { return setFlags(id, 4 | 0x58, false); }
    void moveModule(std::int32_t id, float x, float y, float z);
    void setTinyInt(std::uint32_t key, std::int32_t value);
    void setTinyFloat(std::uint32_t key, float value);
    std::int32_t getTinyInt(std::uint32_t key) const;
    float getTinyFloat(std::uint32_t key) const;
    void clearTiny();

    Spangle* root;
    std::vector<std::unique_ptr<Play>> plays;  // a host adds the play records of completed loads
    std::vector<Load> loads;
    std::uint32_t anyLoaded = 0;

private:
    // A negative id matches any record, which is how unloadAll reaches them with -1.
    bool matches(const Play& p, std::int32_t id) const { return id < 0 || p.id == std::uint32_t(id); }
    std::uint32_t setFlags(std::int32_t id, std::uint32_t bits, bool on);
    bool tinyRoot() const;
};

} // namespace quill
