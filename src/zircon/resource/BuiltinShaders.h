// The eight built-in shader sources, by file name.
#pragma once

#include <cstdint>

namespace zircon::resource {

struct BuiltinSource {
    std::uint32_t size;     // bytes of text, without the terminating NUL
    const char* text;
    std::uint32_t parameter; // of the unscrambling step; 0: the text is stored plainly
};

// "OnyxShaderVS.cg", "OnyxShaderPS.cg", "OnyxShaderVS2D.cg", "OnyxShaderPS2D.cg",
// "OnyxShaderCopy.cg", "OnyxShaderDOF.cg", "OnyxShaderGauss.cg", "OnyxShaderGlareBright.cg".
constexpr std::uint32_t kBuiltinSourceCount = 8;
const char* getBuiltinFileName(std::uint32_t index);
const BuiltinSource& getBuiltinSource(std::uint32_t index);

} // namespace zircon::resource
