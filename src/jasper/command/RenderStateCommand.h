// Render commands that hold one piece of fixed-function state and write it into the device's requested block.
#pragma once

#include <cstdint>

#include "basalt/Color32.h"
#include "basalt/Platform.h"

namespace beryl::resource {
// Defines small command objects that each keep one group of render state and copy it into the
// device's requested block on apply. Setters change only the command, so a new value has no effect
// until apply is called, and for all but the multisample command applyRenderState must then
// follow. Modes, operations and factors are plain numbers passed on without conversion or range
// check, so callers must supply the codes the block expects. The draw command shares the same root
// class.
class RenderState;
}

namespace jasper::command {

// The root of every render command. Applies are not virtual: owners know the kind.
class Command : public ore::Platform {
public:
    Command() = default;
    // Copying is barred for derived commands too. DrawCommand relies on this: a memberwise copy
    // would release its buffers twice.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    // Virtual so that an owner can delete a command through this base and still run the derived
    // clean-up, such as DrawCommand's releases.
    virtual ~Command() = default;
};

// Adds no data; it only gives the derived applies their way to the shared block.
class RenderStateCommand : public Command {
protected:
    // The device's requested render-state block.
    static beryl::resource::RenderState& requested();
};

// Colour blending, alpha blending and the alpha test travel together, so one apply replaces all
// three groups.
class BlendStateCommand : public RenderStateCommand {
public:
    void setBlendEnable(bool on) { _blendEnable = on ? 1 : 0; }
    // On by default, so a caller who sets only the colour factors leaves alpha with its own
    // operation and factors; switch it off or set the alpha values as well.
    void setSeparateAlphaEnable(bool on) { _separateAlphaEnable = on ? 1 : 0; }
    void setAlphaTestEnable(bool on) { _alphaTestEnable = on ? 1 : 0; }
    // An 8-bit reference from 0 to 255; it matters only while the alpha test is enabled.
    void setAlphaRef(std::uint8_t ref) { _alphaRef = ref; }
    void setBlendOp(std::uint32_t op) { _blendOp = op; }
    void setSrcFactor(std::uint32_t factor) { _srcFactor = factor; }
    void setDstFactor(std::uint32_t factor) { _dstFactor = factor; }
    void setAlphaOp(std::uint32_t op) { _alphaOp = op; }
    void setAlphaSrcFactor(std::uint32_t factor) { _alphaSrcFactor = factor; }
    void setAlphaDstFactor(std::uint32_t factor) { _alphaDstFactor = factor; }
    void setBlendFactor(ore::Color32 colour) { _blendFactor = colour; }
    void apply() const;

    bool getBlendEnable() const { return _blendEnable != 0; }
    bool getAlphaTestEnable() const { return _alphaTestEnable != 0; }
    std::uint32_t getSrcFactor() const { return _srcFactor; }
    std::uint32_t getDstFactor() const { return _dstFactor; }
    ore::Color32 getBlendFactor() const { return _blendFactor; }

private:
    // Flags are stored as 0 or 1 bytes and turned back into bool by apply and the getters.
    std::uint8_t _blendEnable = 0;
    std::uint8_t _separateAlphaEnable = 1;
    std::uint8_t _alphaTestEnable = 0;
    std::uint8_t _alphaRef = 0;
    std::uint32_t _blendOp = 0;
    std::uint32_t _srcFactor = 4;
    std::uint32_t _dstFactor = 5;
    std::uint32_t _alphaOp = 0;
    std::uint32_t _alphaSrcFactor = 0;
    std::uint32_t _alphaDstFactor = 5;
    ore::Color32 _blendFactor{0, 0, 0, 1};
};

class CullStateCommand : public RenderStateCommand {
public:
    void setCullMode(std::uint32_t mode) { _cullMode = mode; }
    std::uint32_t getCullMode() const { return _cullMode; }
    void apply() const;

private:
    std::uint32_t _cullMode = 0;
};

class BiasStateCommand : public RenderStateCommand {
public:
    // The constant bias is an integer and the slope bias a float; both are copied into the block
    // as they are, without scaling.
    void setDepthBias(std::int32_t bias) { _depthBias = bias; }
    void setSlopeScaledDepthBias(float bias) { _slopeScaledBias = bias; }
    void apply() const;

private:
    std::int32_t _depthBias = 0;
    float _slopeScaledBias = 0.0f;
};

class ColorMaskStateCommand : public RenderStateCommand {
public:
    void setColorWriteMask(std::uint32_t mask) { _mask = mask; }
    void apply() const;

private:
    // 15 is binary 1111: the low four bits are set until a caller narrows the mask.
    std::uint32_t _mask = 15;
};

class DepthStateCommand : public RenderStateCommand {
public:
    void setDepthTestEnable(bool on) { _test = on ? 1 : 0; }
    void setDepthWriteEnable(bool on) { _write = on ? 1 : 0; }
    void setDepthFunc(std::uint32_t func) { _func = func; }
    void apply() const;

private:
    // Test and write both start on, so a pass that should leave depth untouched must switch
    // writing off explicitly.
    std::uint8_t _test = 1;
    std::uint8_t _write = 1;
    std::uint32_t _func = 5;
};

// The setters are independent: enabling the test does not fill in the function, operations or
// masks.
class StencilStateCommand : public RenderStateCommand {
public:
    void setStencilEnable(bool on) { _enable = on ? 1 : 0; }
    void setFunc(std::uint32_t func) { _func = func; }
    void setFailOp(std::uint32_t op) { _failOp = op; }
    void setDepthFailOp(std::uint32_t op) { _depthFailOp = op; }
    void setPassOp(std::uint32_t op) { _passOp = op; }
    void setRef(std::uint32_t v) { _ref = v; }
    void setReadMask(std::uint32_t v) { _readMask = v; }
    void setWriteMask(std::uint32_t v) { _writeMask = v; }
    void apply() const;

private:
    std::uint8_t _enable = 0;
    std::uint32_t _func = 1, _failOp = 1, _depthFailOp = 1, _passOp = 1;
    // Both masks start at 0, so a caller that enables stencil must also set them; with a write
    // mask of 0 no stencil bit changes.
    std::uint32_t _ref = 0, _readMask = 0, _writeMask = 0;
};

class ScissorStateCommand : public RenderStateCommand {
public:
    void setScissorEnable(bool on) { _enable = on ? 1 : 0; }
    // Takes edges, not a size: a region 100 wide starting at 20 is left 20, right 120. The order
    // of the edges is not checked.
    void setRect(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
    {
        _rect[0] = left, _rect[1] = top, _rect[2] = right, _rect[3] = bottom;
    }
    bool getScissorEnable() const { return _enable != 0; }
    void apply() const;

private:
    std::uint8_t _enable = 0;
    // All zero until setRect is called, which describes an empty region, so set it before enabling
    // the test.
    std::uint32_t _rect[4] = {};
};

class FillStateCommand : public RenderStateCommand {
public:
    // Applies to everything drawn after the block is handed over, until another fill command
    // replaces it.
    void setFillMode(std::uint32_t mode) { _mode = mode; }
    void apply() const;

private:
    std::uint32_t _mode = 2;
};

class MultiSampleStateCommand : public RenderStateCommand {
public:
    void setMultiSampleEnable(bool on) { _enable = on ? 1 : 0; }
    bool getMultiSampleEnable() const { return _enable != 0; }
    // The requested block has no multisample field, so this one goes to the device itself.
    void apply() const;

private:
    // Starts off, so applying an untouched command switches multisampling off on the device.
    std::uint8_t _enable = 0;
};

// Hands the requested render-state block to the device, setting only what changed.
void applyRenderState();

} // namespace jasper::command
