// Hears of every shader request that the renderer's registry could not answer, before it is compiled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zircon/resource/ShaderFlagSet.h"

namespace zircon::resource {

struct UserShaderDescriptor;

class ShaderLogger {
public:
    virtual ~ShaderLogger() = default;
    virtual void logShader(bool vertex, const ShaderFlagSet& flags);
    virtual void logUserShader(bool vertex, const ShaderFlagSet& flags, const UserShaderDescriptor& descriptor);

    struct Entry {
        bool vertex;
        bool user;
        ShaderFlagSet flags;
        std::string path;
    };
    // What was requested, in order.
    const std::vector<Entry>& getEntries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

} // namespace zircon::resource
