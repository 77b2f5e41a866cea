// The table of the 101 shader-feature flags: enumerator, short name of the key, prelude text.
#pragma once

#include <cstdint>

namespace zircon::resource {

struct ShaderFlagEntry {
    const char* enumerator; // "DSF_Use_Normal"
    const char* shortName;  // added to the shader key
    const char* prelude;    // added to the prelude, one line feed after each line; null adds nothing
};

// kShaderFlagCount entries in flag order. Flag 46's prelude is completed by the generator.
const ShaderFlagEntry* getShaderFlagTable();
constexpr std::uint32_t kShaderFlagCount = 101;

} // namespace zircon::resource
