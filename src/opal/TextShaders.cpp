/*
 * Holds the source text of four small shaders, a vertex and a pixel stage for text and the same
 * pair for debug lines, and hands each out by a fixed place in one table. Both vertex stages turn
 * pixel positions into clip space.
 */
#include "opal/TextShaders.h"

namespace opal {

namespace {

const char* const kPrelude = "#define MODE_DX9  1 \n";

// Dividing by half the size and subtracting 1 maps 0 to the full width onto -1 to 1; y is negated
// because clip space points up. Direct3D 9 puts pixel centres on whole coordinates, hence the
// half-pixel shift: at half width 640, x = 320.5 becomes 320 / 640 - 1 = -0.5.
const char* const kTextVertex = R"(
float4 ScreenSize; // x, y: half the target size in pixels
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
VsOut main(float2 position : POSITION, float4 color : COLOR0, float2 uv : TEXCOORD0)
{
    VsOut o;
    float2 p = position;
#ifdef MODE_DX9
    p = p - float2(0.5, 0.5);
#endif
    o.pos = float4(p.x / ScreenSize.x - 1.0, -p.y / ScreenSize.y + 1.0, 0.0, 1.0);
    o.col = color;
    o.uv = uv;
    return o;
}
)";

const char* const kTextPixel = R"(
sampler2D fontTexture;
float4 main(float4 col : COLOR0, float2 uv : TEXCOORD0) : COLOR { return tex2D(fontTexture, uv) * col; }
)";

const char* const kLineVertex = R"(
float4 ScreenSize; // x, y: half the target size in pixels
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float3 position : POSITION, float3 color : COLOR0)
{
    VsOut o;
    float2 p = position.xy;
#ifdef MODE_DX9
    p = p - float2(0.5, 0.5);
#endif
    o.pos = float4(p.x / ScreenSize.x - 1.0, -p.y / ScreenSize.y + 1.0, position.z, 1.0);
    o.col = float4(color, 1.0);
    return o;
}
)";

const char* const kLinePixel = R"(
float4 main(float4 col : COLOR0) : COLOR { return col; }
)";

// The accessors below index by position, so the order here must match theirs. Only the vertex
// sources test MODE_DX9, so the pixel ones carry no prelude.
const BuiltinShader kShaders[4] = {
    {"opal_VertexShader", kTextVertex, kPrelude},
    {"opal_PixelShader", kTextPixel, nullptr},
    {"DebugLiner_VS", kLineVertex, kPrelude},
    {"DebugLiner_PS", kLinePixel, nullptr},
};

} // namespace

const BuiltinShader& textVertexShader() { return kShaders[0]; }
const BuiltinShader& textPixelShader() { return kShaders[1]; }
const BuiltinShader& lineVertexShader() { return kShaders[2]; }
const BuiltinShader& linePixelShader() { return kShaders[3]; }

} // namespace opal
