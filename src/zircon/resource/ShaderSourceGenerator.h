// Shader keys, flag preludes, the 3D flag consistency checks and the post-effect sources.
#pragma once

#include <cstdint>
#include <string>

#include "zircon/resource/ShaderFlagSet.h"

namespace zircon::resource {

// ORDER ShaderType: the post-effect types' names are "Copy", "DOF", "Gauss", "GlareBright".
enum ShaderType : std::uint32_t {
    ShaderType_3D = 0,
    ShaderType_2D = 1,
    ShaderType_Copy = 2,
    ShaderType_DOF = 3,
    ShaderType_Gauss = 4,
    ShaderType_GlareBright = 5,
    ShaderType_PostEffect_Start = 2,
    ShaderType_Max = 6,
};

// "OnyxShader_P" (3D) or "OnyxShader2D_P" (2D), the short names of the set
// flags, then "_" and the four flag words in hex: short names repeat
// between flags, so the words keep distinct sets apart.
std::string makeShaderKey(const ShaderFlagSet& flags, bool is2D);
// Appends the prelude; the semi-HDR macros are always defined.
void writeFlagDefines(const ShaderFlagSet& flags, float semiHdrRange, std::string* out);
// True when the set passes; with quiet false every failure is reported and the result is true.
bool checkShaderConditions(const ShaderFlagSet& flags, bool isVertex, bool quiet);
// The flag words as the keys end: "_" and words 3 to 0 in eight hex digits each.
std::string flagWords(const ShaderFlagSet& flags);
// Key ("OnyxShader_" + the type's name + short names + flag words) and prelude of a post-effect pixel shader; false after "wrong type." for a type outside 2 to 5.
bool buildPostEffectSource(std::uint32_t type, const ShaderFlagSet& flags, float semiHdrRange, std::string* prelude,
                           std::string* key, int reportLine = 509);
// "Copy", "DOF", "Gauss", "GlareBright" for types 2 to 5, else null.
const char* getPostEffectName(std::uint32_t type);

} // namespace zircon::resource
