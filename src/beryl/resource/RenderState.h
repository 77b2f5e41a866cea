// Fixed-function render states in engine enumerations, and the requested/applied pair the device keeps.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"
#include "beryl/resource/Resource.h"

struct IDirect3DDevice9;

namespace beryl::resource {

class RenderState : public Resource {
public:
    RenderState() { reset(); }
    void reset();

    // Blending and alpha test.
    bool alphaBlendEnable;
    bool separateAlphaBlendEnable;
    std::uint32_t blendOp;        // 0 add, 1 subtract, 2 reverse subtract, 3 min, 4 max
    std::uint32_t srcBlend;       // blend factor 0..12
    std::uint32_t destBlend;
    std::uint32_t alphaBlendOp;
    std::uint32_t alphaSrcBlend;
    std::uint32_t alphaDestBlend;
    ore::Color32 blendFactor;
    bool alphaTestEnable;
    std::uint32_t alphaRef;
    std::uint32_t alphaFunc;      // compare function 0..11
    // Depth.
    bool depthEnable;
    bool depthWriteEnable;
    std::uint32_t depthFunc;
    std::int32_t depthBias;       // sent as bias * -0.000001
    float slopeScaleDepthBias;    // sent negated
    // Stencil.
    bool stencilEnable;
    std::uint32_t stencilFunc;
    std::uint32_t stencilFail;    // stencil op 0..7
    std::uint32_t stencilDepthFail;
    std::uint32_t stencilPass;
    std::uint32_t stencilRef;
    std::uint32_t stencilReadMask;
    std::uint32_t stencilWriteMask;
    // Rasterizer.
    std::uint32_t cullMode;       // 0 CW, 1 CCW, 2 none
    bool scissorTestEnable;
    std::int32_t scissorRect[4];  // left, top, right, bottom
    std::uint32_t colorWriteEnable;
    std::uint32_t fillMode;       // 0 point, 1 wireframe, 2 solid
};

// The block the scene graph writes and the block that mirrors the device.
class RenderStatePair : public ore::Platform {
public:
    RenderState requested;
    RenderState applied;

    // Sets on the device each field that differs (every field when forced).
    // msaaBound tells whether a multisampled frame buffer is current.
    void apply(IDirect3DDevice9* device, bool force, bool msaaBound);
    // Reads the device's states back; each mismatch is logged, false if any.
    bool verifyDeviceState(IDirect3DDevice9* device) const;
};

// Direct3D values of the engine enumerations; out-of-range values give the first entry.
std::uint32_t toD3DBlend(std::uint32_t factor);
std::uint32_t toD3DBlendOp(std::uint32_t op);
std::uint32_t toD3DCmp(std::uint32_t func);
std::uint32_t toD3DStencilOp(std::uint32_t op);
std::uint32_t toD3DCull(std::uint32_t mode);
std::uint32_t toD3DFill(std::uint32_t mode);

} // namespace beryl::resource
