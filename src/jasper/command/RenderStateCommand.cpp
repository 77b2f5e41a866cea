// The state commands' applies: field copies into the requested block, and its hand-over to the device.
#include "jasper/command/RenderStateCommand.h"

#include "beryl/Device.h"
#include "beryl/resource/RenderState.h"
#include "d3d9/D3D9.h"

namespace jasper::command {

// Copies each command's fields into the one requested render-state block that the device owns.
// Applies of different kinds add up there, and for the same kind the last one wins. Nothing
// reaches Direct3D until applyRenderState hands the block over, except the multisample switch,
// which is set on the device directly.
beryl::resource::RenderState& RenderStateCommand::requested()
{
    return beryl::Device::getInstance()->getRenderStates().requested;
}

void BlendStateCommand::apply() const
{
    // All fields are copied even with blending off, so no factor or alpha-test value of an earlier
    // command stays behind.
    beryl::resource::RenderState& r = requested();
    r.alphaBlendEnable = _blendEnable != 0;
    r.separateAlphaBlendEnable = _separateAlphaEnable != 0;
    r.blendOp = _blendOp;
    r.srcBlend = _srcFactor;
    r.destBlend = _dstFactor;
    r.alphaBlendOp = _alphaOp;
    r.alphaSrcBlend = _alphaSrcFactor;
    r.alphaDestBlend = _alphaDstFactor;
    r.blendFactor = _blendFactor;
    r.alphaTestEnable = _alphaTestEnable != 0;
    r.alphaRef = _alphaRef;
}

// Only this field changes; the rest of the block keeps what other commands wrote.
void CullStateCommand::apply() const { requested().cullMode = _cullMode; }

void BiasStateCommand::apply() const
{
    beryl::resource::RenderState& r = requested();
    r.depthBias = _depthBias;
    r.slopeScaleDepthBias = _slopeScaledBias;
}

void ColorMaskStateCommand::apply() const { requested().colorWriteEnable = _mask; }

void DepthStateCommand::apply() const
{
    beryl::resource::RenderState& r = requested();
    r.depthEnable = _test != 0;
    r.depthWriteEnable = _write != 0;
    r.depthFunc = _func;
}

void StencilStateCommand::apply() const
{
    beryl::resource::RenderState& r = requested();
    r.stencilEnable = _enable != 0;
    r.stencilFunc = _func;
    r.stencilFail = _failOp;
    r.stencilDepthFail = _depthFailOp;
    r.stencilPass = _passOp;
    r.stencilRef = _ref;
    r.stencilReadMask = _readMask;
    r.stencilWriteMask = _writeMask;
}

void ScissorStateCommand::apply() const
{
    beryl::resource::RenderState& r = requested();
    r.scissorTestEnable = _enable != 0;
    // The block's edges are signed: 1280 stays 1280, but a value above 2147483647 would turn
    // negative.
    for (int i = 0; i < 4; ++i)
        r.scissorRect[i] = std::int32_t(_rect[i]);
}

void FillStateCommand::apply() const { requested().fillMode = _mode; }

void MultiSampleStateCommand::apply() const
{
    // Takes effect at once, so unlike its siblings it does not wait for applyRenderState.
    beryl::Device::getInstance()->getDevice()->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, _enable != 0 ? TRUE : FALSE);
}

// Call after the state commands' applies and before the draw; DrawCommand does not call it.
void applyRenderState()
{
    beryl::Device* device = beryl::Device::getInstance();
    device->getRenderStates().apply(device->getDevice(), false, device->isMSAAFrameBuffer());
}

} // namespace jasper::command
