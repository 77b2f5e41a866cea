// Shader blobs of the Direct3D 9 stand-in: GLSL text that CreateVertexShader / CreatePixelShader take.
#pragma once

#include <string>
#include <vector>

#include "win32/Types.h"

namespace d3d9 {

// Where Direct3D 9 takes shader byte code, this stand-in takes a blob of
// DWORDs: the magic "GLSL", the kind, the byte length of the text, the
// length of the colour output's name, then the GLSL 3.30 text and the name,
// each padded to whole DWORDs.
//
// What a shader text must follow so that the device can drive it as it
// drives a Direct3D 9 shader:
// - Constant registers: "layout(std140) uniform VSConstants { vec4 c[256]; };"
//   in vertex shaders, "... uniform PSConstants { vec4 c[224]; };" in pixel
//   shaders (any member name; register n is at byte offset n * 16).
// - Samplers: "uniform sampler2D s0;" (or samplerCube) named sN for sampler N;
//   vertex-texture samplers are named vsN.
// - Vertex inputs at fixed locations by semantic: POSITION0 0, BLENDWEIGHT0 1,
//   BLENDINDICES0 2, NORMAL0 3, COLOR0 4, COLOR1 5, TANGENT0 6, BINORMAL0 7,
//   TEXCOORD0 to TEXCOORD7 8 to 15 (see attributeLocation).
// - Positions are written in Direct3D's clip space; the device appends the
//   conversion to OpenGL's (y flip, depth 0..1, the half-pixel offset).
// - Pixel shaders write "out vec4 <colourOutput>" (location 0); the device
//   appends the alpha test to it.
enum class ShaderKind : DWORD { Vertex = 1, Pixel = 2 };

constexpr DWORD kShaderBlobMagic = 0x4C534C47u; // "GLSL"

std::vector<DWORD> makeShaderBlob(ShaderKind kind, const std::string& glsl, const std::string& colourOutput = "");
// Reads a blob; false when it is not one.
bool readShaderBlob(const DWORD* blob, ShaderKind* kind, std::string* glsl, std::string* colourOutput);

// The attribute location of a vertex element, or -1 for usages shaders cannot take.
int attributeLocation(BYTE usage, BYTE usageIndex);

} // namespace d3d9
