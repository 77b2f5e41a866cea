// Render-state defaults, their application to the device field by field, and the read-back check.
#include "beryl/resource/RenderState.h"

#include <cstring>
#include <iterator>

#include "basalt/LoggerList.h"
#include "d3d9/D3D9.h"

namespace beryl::resource {

namespace {

// Keeps the device's fixed-function states in step with a block of engine-side settings. Callers
// write to the requested block; apply translates the fields that differ from the applied block,
// sends them and records them there, so repeated settings cost no device calls. verifyDeviceState
// runs the same translations on the applied block and compares them with what the device reports.
// The mirror holds only while these states are changed through apply; after a change made
// elsewhere, a forced apply brings both back together.
constexpr std::uint32_t kBlend[] = {D3DBLEND_ZERO,        D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,
                                    D3DBLEND_INVSRCCOLOR, D3DBLEND_SRCALPHA,     D3DBLEND_INVSRCALPHA,
                                    D3DBLEND_DESTCOLOR,   D3DBLEND_INVDESTCOLOR, D3DBLEND_DESTALPHA,
                                    D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT, D3DBLEND_BLENDFACTOR,
                                    D3DBLEND_INVBLENDFACTOR};
constexpr std::uint32_t kBlendOp[] = {D3DBLENDOP_ADD, D3DBLENDOP_SUBTRACT, D3DBLENDOP_REVSUBTRACT, D3DBLENDOP_MIN,
                                      D3DBLENDOP_MAX};
// Entries 8 to 11 repeat 4 to 7, so 5 and 9 both mean less-or-equal. The default depth, stencil
// and alpha functions are indices into this table.
constexpr std::uint32_t kCmp[] = {D3DCMP_NEVER, D3DCMP_ALWAYS,       D3DCMP_EQUAL,   D3DCMP_NOTEQUAL,
                                  D3DCMP_LESS,  D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_GREATEREQUAL,
                                  D3DCMP_LESS,  D3DCMP_LESSEQUAL,    D3DCMP_GREATER, D3DCMP_GREATEREQUAL};
constexpr std::uint32_t kStencilOp[] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                        D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT,
                                        D3DSTENCILOP_INCR,    D3DSTENCILOP_DECR};
constexpr std::uint32_t kCull[] = {D3DCULL_CW, D3DCULL_CCW, D3DCULL_NONE};
// Pins the table sizes to the index ranges the engine uses. It cannot catch a changed order, which
// would silently alter the meaning of stored settings.
static_assert(std::size(kBlend) == 13 && std::size(kBlendOp) == 5 && std::size(kCmp) == 12 &&
              std::size(kStencilOp) == 8 && std::size(kCull) == 3);

template <class Table>
std::uint32_t pick(const Table& table, std::uint32_t index)
{
    // Keeps a bad index from reading past the table: blend factor 13 gives D3DBLEND_ZERO, cull
    // mode 3 gives D3DCULL_CW.
    return index < std::size(table) ? table[index] : table[0];
}

// Builds the 0xAARRGGBB layout of a D3DCOLOR: a 255, r 128, g 64, b 0 gives 0xFF804000. Each
// channel is widened to DWORD before shifting, so a high alpha does not run into the sign bit of
// an int.
DWORD packColour(const ore::Color32& c)
{
    return DWORD(c.a) << 24 | DWORD(c.r) << 16 | DWORD(c.g) << 8 | DWORD(c.b);
}

DWORD floatBits(float f)
{
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Turns integer steps into a small float offset with the sign flipped: a bias of 10 becomes about
// -0.00001, which pulls the surface nearer to the viewer under a less-or-equal depth test.
DWORD depthBiasBits(std::int32_t bias) { return floatBits(float(bias) * -0.000001f); }

// A four-character code, first letter in the lowest byte. It is sent through D3DRS_ADAPTIVETESS_Y
// as a signal to the driver, not as a tessellation level.
constexpr DWORD kSSAA = 0x41415353u; // "SSAA": supersampled alpha test on multisampled targets

} // namespace

std::uint32_t toD3DBlend(std::uint32_t factor) { return pick(kBlend, factor); }
std::uint32_t toD3DBlendOp(std::uint32_t op) { return pick(kBlendOp, op); }
std::uint32_t toD3DCmp(std::uint32_t func) { return pick(kCmp, func); }
std::uint32_t toD3DStencilOp(std::uint32_t op) { return pick(kStencilOp, op); }
std::uint32_t toD3DCull(std::uint32_t mode) { return pick(kCull, mode); }
std::uint32_t toD3DFill(std::uint32_t mode)
{
    // Unlike the table lookups, an unknown mode ends at the last choice, solid, rather than the
    // first.
    return mode == 0 ? D3DFILL_POINT : mode == 1 ? D3DFILL_WIREFRAME : D3DFILL_SOLID;
}

// Runs from the constructor, so both blocks of a RenderStatePair start out equal. An unforced
// first apply would therefore send nothing, even where the device's own defaults differ; the first
// one needs force.
void RenderState::reset()
{
    alphaBlendEnable = false;
    separateAlphaBlendEnable = true;
    blendOp = 0;
    // Source alpha and inverse source alpha: ordinary transparency once blending is enabled.
    srcBlend = 4;
    destBlend = 5;
    alphaBlendOp = 0;
    // With separate alpha on, factors 0 and 4 drop the source term and scale the target's alpha by
    // the source alpha: 0.5 over 0.5 leaves 0.25.
    alphaSrcBlend = 0;
    alphaDestBlend = 4;
    blendFactor = ore::Color32(0, 0, 0, 0);
    alphaTestEnable = false;
    alphaRef = 0;
    // Greater than alphaRef; with the reference at 0, only fully transparent pixels fail once the
    // test is enabled.
    alphaFunc = 6;
    depthEnable = true;
    depthWriteEnable = true;
    depthFunc = 5;
    depthBias = 0;
    slopeScaleDepthBias = 0.0f;
    stencilEnable = false;
    stencilFunc = 5;
    stencilFail = 0;
    stencilDepthFail = 0;
    stencilPass = 0;
    stencilRef = 0;
    // With a read mask of 0 both sides of the stencil comparison become 0, so the default
    // less-or-equal passes until a mask is set.
    stencilReadMask = 0;
    stencilWriteMask = 0;
    cullMode = 1;
    scissorTestEnable = false;
    scissorRect[0] = scissorRect[1] = scissorRect[2] = scissorRect[3] = 0;
    // One bit per channel; 15 writes red, green, blue and alpha.
    colorWriteEnable = 15;
    fillMode = 2;
}

void RenderStatePair::apply(IDirect3DDevice9* d, bool force, bool msaaBound)
{
    RenderState& r = requested;
    RenderState& a = applied;
    // Compares engine values, not device values, and updates the mirror only along with a send.
    // The result tells the caller whether the state was sent, which the alpha-test step relies on.
    auto set = [&](auto& have, const auto& want, D3DRENDERSTATETYPE state, DWORD value) {
        if (force || have != want) {
            d->SetRenderState(state, value);
            have = want;
            return true;
        }
        return false;
    };
    set(a.alphaBlendEnable, r.alphaBlendEnable, D3DRS_ALPHABLENDENABLE, r.alphaBlendEnable);
    set(a.separateAlphaBlendEnable, r.separateAlphaBlendEnable, D3DRS_SEPARATEALPHABLENDENABLE,
        r.separateAlphaBlendEnable);
    set(a.blendOp, r.blendOp, D3DRS_BLENDOP, toD3DBlendOp(r.blendOp));
    set(a.srcBlend, r.srcBlend, D3DRS_SRCBLEND, toD3DBlend(r.srcBlend));
    set(a.destBlend, r.destBlend, D3DRS_DESTBLEND, toD3DBlend(r.destBlend));
    set(a.alphaBlendOp, r.alphaBlendOp, D3DRS_BLENDOPALPHA, toD3DBlendOp(r.alphaBlendOp));
    set(a.alphaSrcBlend, r.alphaSrcBlend, D3DRS_SRCBLENDALPHA, toD3DBlend(r.alphaSrcBlend));
    set(a.alphaDestBlend, r.alphaDestBlend, D3DRS_DESTBLENDALPHA, toD3DBlend(r.alphaDestBlend));
    set(a.blendFactor, r.blendFactor, D3DRS_BLENDFACTOR, packColour(r.blendFactor));
    // set must stand left of the && so that the alpha-test state goes out whatever target is
    // bound. The extra code follows only when that state was just sent and a multisampled target
    // is current; 0 switches it off again.
    if (set(a.alphaTestEnable, r.alphaTestEnable, D3DRS_ALPHATESTENABLE, r.alphaTestEnable) && msaaBound)
        d->SetRenderState(D3DRS_ADAPTIVETESS_Y, r.alphaTestEnable ? kSSAA : 0);
    set(a.alphaRef, r.alphaRef, D3DRS_ALPHAREF, r.alphaRef);
    set(a.alphaFunc, r.alphaFunc, D3DRS_ALPHAFUNC, toD3DCmp(r.alphaFunc));

    set(a.depthEnable, r.depthEnable, D3DRS_ZENABLE, r.depthEnable ? 1 : 0);
    set(a.depthWriteEnable, r.depthWriteEnable, D3DRS_ZWRITEENABLE, r.depthWriteEnable);
    set(a.depthFunc, r.depthFunc, D3DRS_ZFUNC, toD3DCmp(r.depthFunc));
    set(a.depthBias, r.depthBias, D3DRS_DEPTHBIAS, depthBiasBits(r.depthBias));
    set(a.slopeScaleDepthBias, r.slopeScaleDepthBias, D3DRS_SLOPESCALEDEPTHBIAS, floatBits(-r.slopeScaleDepthBias));

    set(a.stencilEnable, r.stencilEnable, D3DRS_STENCILENABLE, r.stencilEnable);
    set(a.stencilFail, r.stencilFail, D3DRS_STENCILFAIL, toD3DStencilOp(r.stencilFail));
    set(a.stencilDepthFail, r.stencilDepthFail, D3DRS_STENCILZFAIL, toD3DStencilOp(r.stencilDepthFail));
    set(a.stencilPass, r.stencilPass, D3DRS_STENCILPASS, toD3DStencilOp(r.stencilPass));
    set(a.stencilFunc, r.stencilFunc, D3DRS_STENCILFUNC, toD3DCmp(r.stencilFunc));
    set(a.stencilRef, r.stencilRef, D3DRS_STENCILREF, r.stencilRef);
    set(a.stencilReadMask, r.stencilReadMask, D3DRS_STENCILMASK, r.stencilReadMask);
    set(a.stencilWriteMask, r.stencilWriteMask, D3DRS_STENCILWRITEMASK, r.stencilWriteMask);

    set(a.cullMode, r.cullMode, D3DRS_CULLMODE, toD3DCull(r.cullMode));
    set(a.scissorTestEnable, r.scissorTestEnable, D3DRS_SCISSORTESTENABLE, r.scissorTestEnable);
    // The rectangle is an array and has its own device call, so it cannot go through set. The same
    // rule applies: send when forced or different, then record.
    if (force || std::memcmp(a.scissorRect, r.scissorRect, sizeof r.scissorRect) != 0) {
        RECT rect{r.scissorRect[0], r.scissorRect[1], r.scissorRect[2], r.scissorRect[3]};
        d->SetScissorRect(&rect);
        std::memcpy(a.scissorRect, r.scissorRect, sizeof r.scissorRect);
    }
    set(a.colorWriteEnable, r.colorWriteEnable, D3DRS_COLORWRITEENABLE, r.colorWriteEnable);
    set(a.fillMode, r.fillMode, D3DRS_FILLMODE, toD3DFill(r.fillMode));
}

// Checks against applied, not requested, since requested may hold changes that have not been sent
// yet. It goes on after a mismatch, so one call logs each conflict it finds.
bool RenderStatePair::verifyDeviceState(IDirect3DDevice9* d) const
{
    const RenderState& a = applied;
    bool ok = true;
    auto check = [&](D3DRENDERSTATETYPE state, DWORD expected, const char* message) {
        // Starts at 0, so if the read fails and writes nothing, the comparison is made against 0.
        DWORD value = 0;
        d->GetRenderState(state, &value);
        if (value != expected) {
            oreUtil::logInfo(message);
            ok = false;
        }
    };
    check(D3DRS_ALPHABLENDENABLE, a.alphaBlendEnable, "[oreGfxAPI] conflict enable alpha blend.");
    check(D3DRS_SEPARATEALPHABLENDENABLE, a.separateAlphaBlendEnable, "[oreGfxAPI] conflict enable alpha blend separate.");
    check(D3DRS_BLENDOP, toD3DBlendOp(a.blendOp), "[oreGfxAPI] conflict blend op.");
    check(D3DRS_SRCBLEND, toD3DBlend(a.srcBlend), "[oreGfxAPI] conflict blend factor src.");
    check(D3DRS_DESTBLEND, toD3DBlend(a.destBlend), "[oreGfxAPI] conflict blend factor dst.n");
    check(D3DRS_BLENDOPALPHA, toD3DBlendOp(a.alphaBlendOp), "[oreGfxAPI] conflict blend op alpha.");
    check(D3DRS_SRCBLENDALPHA, toD3DBlend(a.alphaSrcBlend), "[oreGfxAPI] conflict blend factor src alpha.");
    check(D3DRS_DESTBLENDALPHA, toD3DBlend(a.alphaDestBlend), "[oreGfxAPI] conflict blend factor dst alpha.");
    check(D3DRS_BLENDFACTOR, packColour(a.blendFactor), "[oreGfxAPI] conflict blend factor color.");
    check(D3DRS_ALPHATESTENABLE, a.alphaTestEnable, "[oreGfxAPI] conflict alpha test enable.");
    check(D3DRS_ALPHAREF, a.alphaRef, "[oreGfxAPI] conflict alpha ref.");
    check(D3DRS_ALPHAFUNC, toD3DCmp(a.alphaFunc), "[oreGfxAPI] conflict alphatest func.");
    check(D3DRS_ZENABLE, a.depthEnable ? 1 : 0, "[oreGfxAPI] conflict zenable.");
    check(D3DRS_ZWRITEENABLE, a.depthWriteEnable, "[oreGfxAPI] conflict zwrite enable.");
    check(D3DRS_ZFUNC, toD3DCmp(a.depthFunc), "[oreGfxAPI] conflict depth func.");
    // Both bias states are compared as bit patterns, so the expected value must come from the same
    // conversion apply uses; even a tiny rounding difference would count as a conflict.
    check(D3DRS_DEPTHBIAS, depthBiasBits(a.depthBias), "[oreGfxAPI] conflict depth bias.");
    check(D3DRS_SLOPESCALEDEPTHBIAS, floatBits(-a.slopeScaleDepthBias), "[oreGfxAPI] conflict slope scale depth bias.");
    check(D3DRS_STENCILENABLE, a.stencilEnable, "[oreGfxAPI] conflict stencil enable.");
    check(D3DRS_STENCILFAIL, toD3DStencilOp(a.stencilFail), "[oreGfxAPI] conflict stencil fail.");
    check(D3DRS_STENCILZFAIL, toD3DStencilOp(a.stencilDepthFail), "[oreGfxAPI] conflict stencil zfail.");
    check(D3DRS_STENCILPASS, toD3DStencilOp(a.stencilPass), "[oreGfxAPI] conflict stencil pass.");
    check(D3DRS_STENCILFUNC, toD3DCmp(a.stencilFunc), "[oreGfxAPI] conflict stencil func.");
    check(D3DRS_STENCILREF, a.stencilRef, "[oreGfxAPI] conflict stencil ref.");
    check(D3DRS_STENCILMASK, a.stencilReadMask, "[oreGfxAPI] conflict stencil mask.");
    check(D3DRS_STENCILWRITEMASK, a.stencilWriteMask, "[oreGfxAPI] conflict stencil write mask.");
    check(D3DRS_CULLMODE, toD3DCull(a.cullMode), "[oreGfxAPI] conflict cull mode.");
    check(D3DRS_SCISSORTESTENABLE, a.scissorTestEnable, "[oreGfxAPI] conflict scissor test.");
    check(D3DRS_FILLMODE, toD3DFill(a.fillMode), "[oreGfxAPI] conflict fill mode.");
    return ok;
}

} // namespace beryl::resource
