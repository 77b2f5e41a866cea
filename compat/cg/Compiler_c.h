// Private: the compiler behind cgCreateProgram (glslang's HLSL front end, then SPIRV-Cross).
#pragma once

#include <string>

#include "cg/Cg.h"

namespace cg {

struct Compiled {
    bool ok = false;
    std::string program;  // listing comments, then the assembly for D3DXAssembleShader
    std::string messages; // the compiler's messages (errors and warnings)
};

bool isVertexProfile(CGprofile profile);
// The compiler's process-wide tables, counted: one start per context.
void startCompiler();
void stopCompiler();
// Not safe from two threads at once: the runtime serialises calls.
Compiled compile(const std::string& source, CGprofile profile, const std::string& entry);

} // namespace cg
