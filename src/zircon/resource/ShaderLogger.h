// Hears of every shader request that the renderer's registry could not answer, before it is compiled.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "zircon/resource/ShaderFlagSet.h"

namespace zircon::resource {

struct UserShaderDescriptor;

// With an output file it also writes one little-endian record per request, back to back:
// u8 kind (1 vertex, 0 pixel), u8 user, 4 x u32 key; user records then carry four counted texts
// (u32 length including the zero, the bytes with the zero; or a lone u32 0): the user shader's file,
// its name, its extra source and its format's name.
class ShaderLogger {
public:
    ShaderLogger() = default;
    ShaderLogger(const ShaderLogger&) = delete;
    ShaderLogger& operator=(const ShaderLogger&) = delete;
    // Closes the output file.
    virtual ~ShaderLogger();
    virtual void logShader(bool vertex, const ShaderFlagSet& flags);
    virtual void logUserShader(bool vertex, const ShaderFlagSet& flags, const UserShaderDescriptor& descriptor);

    // False when the file cannot be made; a file open before is closed.
    bool openOutput(const char* path);
    void closeOutput();
    // Append one record when there is an output file.
    void logBuiltin(bool vertex, const ShaderFlagSet& key);
    // A user format without a name cannot be logged: warns and writes nothing.
    void logUser(bool vertex, const ShaderFlagSet& key, const UserShaderDescriptor& descriptor);
    std::uint32_t getRecordCount() const { return _records; }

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
    std::FILE* _output = nullptr;
    std::uint32_t _records = 0;
};

} // namespace zircon::resource
