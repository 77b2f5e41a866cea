// The 2D-animation sprite: the sprite adapter with stencil control and a flush into a game scene.
#include "GameLib/MicaSprite.h"

#include "GameLib/SceneHandle.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glb {

namespace {
template <typename F>
void eachState(const zirconMica::Sprite& sprite, F f)
{
    for (std::uint32_t i = 0; i < sprite.getCapacity(); ++i)
        if (jasper::resource::State* state = sprite.getBatchState(i))
            f(state);
}
// The blend word's colour source, destination and operation (5, 5 and 4 bits).
constexpr std::uint32_t kBlendColourMask = 0x3FFF;
constexpr std::uint32_t kBlendOver = jasper::BlendFactor_SrcAlpha | jasper::BlendFactor_InvSrcAlpha << 5 |
                                     jasper::BlendOp_Add << 10;

float floatAt(const std::uint8_t* p)
{
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// The texels lo..hi of a row or column of size texels, as up to two ranges inside it: clamped to
// the edge, or wrapped round to the far side.
struct TexelRanges {
    std::int32_t first[2], last[2];
    int count = 0;
};

TexelRanges texelRanges(std::int32_t lo, std::int32_t hi, std::int32_t size, bool clamp)
{
    TexelRanges r;
    auto add = [&r](std::int32_t a, std::int32_t b) {
        r.first[r.count] = a;
        r.last[r.count] = b;
        ++r.count;
    };
    if (hi - lo + 1 >= size)
        add(0, size - 1);
    else if (clamp)
        add(std::max(lo, 0), std::min(hi, size - 1));
    else if (lo < 0)
        add(0, hi), add(size + lo, size - 1);
    else if (hi >= size)
        add(lo, size - 1), add(0, hi - size);
    else
        add(lo, hi);
    return r;
}

// Whether every texel the quad's filtered samples can reach is opaque: its texture coordinates'
// range and a texel more on each side, clamped or wrapped as the texture addresses them.
bool opaqueQuad(const jasper::resource::Texture& texture, const jasper::resource::Image& image,
                const std::uint8_t* quad, std::uint32_t stride)
{
    float u0 = floatAt(quad + 16), u1 = u0, v0 = floatAt(quad + 20), v1 = v0;
    for (int k = 1; k < 6; ++k) {
        const float u = floatAt(quad + std::size_t(k) * stride + 16), v = floatAt(quad + std::size_t(k) * stride + 20);
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
    const auto w = std::int32_t(image.getWidth()), h = std::int32_t(image.getHeight());
    if (!(u0 >= -1.0f && u1 <= 2.0f && v0 >= -1.0f && v1 <= 2.0f) || w <= 0 || h <= 0)
        return false;
    constexpr std::uint32_t kClamp = 2; // the sampler's address modes: wrap, mirror, clamp, border
    const TexelRanges xs = texelRanges(std::int32_t(std::floor(u0 * float(w) - 0.5f)) - 1,
                                       std::int32_t(std::floor(u1 * float(w) - 0.5f)) + 2, w,
                                       texture.getAddressU() == kClamp);
    const TexelRanges ys = texelRanges(std::int32_t(std::floor(v0 * float(h) - 0.5f)) - 1,
                                       std::int32_t(std::floor(v1 * float(h) - 0.5f)) + 2, h,
                                       texture.getAddressV() == kClamp);
    for (int i = 0; i < xs.count; ++i)
        for (int j = 0; j < ys.count; ++j)
            if (!image.isOpaqueRegion(xs.first[i], ys.first[j], xs.last[i], ys.last[j]))
                return false;
    return true;
}
// A quad's corners (vertices 0, 1, 2 and 4 of its six) in the plane, and whether they make a
// rectangle along the axes.
struct Box {
    float x0, y0, x1, y1;
    bool contains(const Box& b) const { return x0 <= b.x0 && y0 <= b.y0 && b.x1 <= x1 && b.y1 <= y1; }
    float area() const { return (x1 - x0) * (y1 - y0); }
};

Box boxOf(const std::uint8_t* quad, std::uint32_t stride, bool* rectangle)
{
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* v = quad + std::size_t(k < 3 ? k : 4) * stride;
        x[k] = floatAt(v);
        y[k] = floatAt(v + 4);
    }
    Box b{std::min({x[0], x[1], x[2], x[3]}), std::min({y[0], y[1], y[2], y[3]}), std::max({x[0], x[1], x[2], x[3]}),
          std::max({y[0], y[1], y[2], y[3]})};
    int corners = 0;
    for (int k = 0; k < 4; ++k) {
        const bool onX = x[k] == b.x0 || x[k] == b.x1, onY = y[k] == b.y0 || y[k] == b.y1;
        corners |= onX && onY ? 1 << ((x[k] == b.x1 ? 1 : 0) | (y[k] == b.y1 ? 2 : 0)) : 16;
    }
    *rectangle = corners == 15 && b.x0 < b.x1 && b.y0 < b.y1;
    return b;
}

} // namespace

bool MicaSprite::isBatchOpaque(std::uint32_t i) const
{
    const jasper::resource::State* state = getBatchState(i);
    const std::uint8_t* vertices = getVertexData();
    if (state == nullptr || vertices == nullptr || i >= getBatchCount() ||
        (state->getStateParam().blend & kBlendColourMask) != kBlendOver)
        return false;
    const bool textured = isBatchTextured(i);
    const jasper::resource::Texture* texture = textured ? state->getTexture(0) : nullptr;
    const jasper::resource::Image* image = texture != nullptr ? texture->getImage() : nullptr;
    if (textured && image == nullptr)
        return false;
    const std::uint32_t stride = textured ? kTexturedQuadBytes / 6 : kColouredQuadBytes / 6;
    const std::uint8_t* v = vertices + std::size_t(getBatchStart(i)) * stride;
    for (std::uint32_t n = getBatchVertices(i); n > 0; --n, v += stride)
        if (v[15] != 0xFF) // the colour's alpha, after the position's three floats
            return false;
    if (!textured || image->isOpaque())
        return true;
    v = vertices + std::size_t(getBatchStart(i)) * stride;
    for (std::uint32_t n = getBatchVertices(i) / 6; n > 0; --n, v += 6 * stride)
        if (!opaqueQuad(*texture, *image, v, stride))
            return false;
    return true;
}

void MicaSprite::markOpaqueBatches()
{
    for (std::uint32_t i = 0; i < getBatchCount(); ++i) {
        jasper::resource::State* state = getBatchState(i);
        // Over an opaque source the blend leaves the source's colour and alpha 0 (the
        // destination's alpha times one minus the source's): the same without reading the target.
        const bool opaque = _shortcuts && isBatchOpaque(i);
        _opaque[i] = opaque;
        if (opaque) {
            state->setBlendSrc(jasper::BlendFactor_One);
            state->setBlendDst(jasper::BlendFactor_Zero);
        }
        state->setAlphaBlendDst(opaque ? jasper::BlendFactor_Zero : jasper::BlendFactor_InvSrcAlpha);
        state->setAlphaTestEnable(!opaque);
    }
}

std::uint32_t MicaSprite::dropCoveredQuads(bool drawn[])
{
    const std::uint32_t count = getBatchCount();
    for (std::uint32_t i = 0; i < count; ++i)
        drawn[i] = true;
    const jasper::resource::State* first = getBatchState(0);
    jasper::resource::VertexBuffer* buffer = getVertexBuffer();
    if (!_shortcuts || count < 2 || first == nullptr || first->isStencilEnable() || buffer == nullptr)
        return 0;
    std::uint8_t* vertices = buffer->lock(0, getWriteOffset());
    if (vertices == nullptr)
        return 0;
    // Walking back from the last quad: the rectangles of the opaque quads drawn after this one (the
    // largest few) cover it whole, or not.
    constexpr int kCovers = 8;
    Box covers[kCovers];
    int coverCount = 0;
    std::uint32_t dropped = 0;
    for (std::uint32_t i = count; i-- > 0;) {
        const std::uint32_t stride = isBatchTextured(i) ? kTexturedQuadBytes / 6 : kColouredQuadBytes / 6;
        const bool opaque = _opaque[i];
        std::uint8_t* batch = vertices + std::size_t(getBatchStart(i)) * stride;
        const std::uint32_t quads = getBatchVertices(i) / 6;
        std::uint32_t kept = quads;
        for (std::uint32_t q = quads; q-- > 0;) {
            std::uint8_t* quad = batch + std::size_t(q) * 6 * stride;
            bool rectangle = false;
            const Box box = boxOf(quad, stride, &rectangle);
            if (std::any_of(covers, covers + coverCount, [&box](const Box& c) { return c.contains(box); })) {
                for (int k = 1; k < 6; ++k) // no area: no pixel
                    std::memcpy(quad + std::size_t(k) * stride, quad, 12);
                --kept;
                ++dropped;
                continue;
            }
            if (!opaque || !rectangle)
                continue;
            if (coverCount < kCovers) {
                covers[coverCount++] = box;
            } else {
                Box* smallest = std::min_element(covers, covers + kCovers,
                                                 [](const Box& a, const Box& b) { return a.area() < b.area(); });
                if (smallest->area() < box.area())
                    *smallest = box;
            }
        }
        drawn[i] = kept > 0;
    }
    return dropped;
}

void MicaSprite::setStencilEnable(bool on)
{
    eachState(*this, [on](jasper::resource::State* s) { s->setStencilEnable(on); });
}
void MicaSprite::setStencilFunc(std::uint32_t func)
{
    eachState(*this, [func](jasper::resource::State* s) { s->setStencilFunc(jasper::CmpFunc(func)); });
}
void MicaSprite::setStencilFailOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilFailOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilZFailOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilZFailOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilPassOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilPassOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilRef(std::uint32_t ref)
{
    eachState(*this, [ref](jasper::resource::State* s) { s->setStencilRef(ref); });
}
void MicaSprite::setStencilMask(std::uint32_t mask)
{
    eachState(*this, [mask](jasper::resource::State* s) { s->setStencilMask(mask); });
}

std::uint32_t MicaSprite::flush(SceneHandle* scene)
{
    closeBatch();
    markOpaqueBatches();
    const std::uint32_t count = getBatchCount();
    dropCoveredQuads(_drawn.get());
    std::uint32_t given = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (_drawn[i]) {
            if (scene != nullptr)
                scene->addShape(getShape(i));
            ++given;
        }
    resetFrame();
    return given;
}

} // namespace glb
