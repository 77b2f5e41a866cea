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
// the edge, or wrapped round to the far side, as the sampler's address mode takes them (wrap,
// mirror, clamp, border); past an edge of a mirrored or bordered texture they are not known.
struct TexelRanges {
    std::int32_t first[2], last[2];
    int count = 0;
    bool known = true;
};

TexelRanges texelRanges(std::int32_t lo, std::int32_t hi, std::int32_t size, std::uint32_t mode)
{
    constexpr std::uint32_t kWrap = 0, kClamp = 2;
    TexelRanges r;
    auto add = [&r](std::int32_t a, std::int32_t b) {
        if (a > b)
            return;
        r.first[r.count] = a;
        r.last[r.count] = b;
        ++r.count;
    };
    if (lo >= 0 && hi < size)
        add(lo, hi);
    else if (mode == kClamp) // past an edge the edge's own texels
        add(std::clamp(lo, 0, size - 1), std::clamp(hi, 0, size - 1));
    else if (mode != kWrap)
        r.known = false;
    else if (hi - lo + 1 >= size)
        add(0, size - 1);
    else if (lo < 0)
        add(0, hi), add(size + lo, size - 1);
    else
        add(lo, size - 1), add(0, hi - size);
    return r;
}

// Whether texels x0..x1, y0..y1 (inclusive, as far as the filter reaches: clamped or wrapped as the
// texture addresses them) are all in opaque blocks of the picture; an empty range is.
bool opaqueTexels(const jasper::resource::Texture& texture, const jasper::resource::Image& image, std::int32_t x0,
                  std::int32_t x1, std::int32_t y0, std::int32_t y1)
{
    if (x0 > x1 || y0 > y1)
        return true;
    const TexelRanges xs = texelRanges(x0, x1, std::int32_t(image.getWidth()), texture.getAddressU());
    const TexelRanges ys = texelRanges(y0, y1, std::int32_t(image.getHeight()), texture.getAddressV());
    if (!xs.known || !ys.known)
        return false;
    for (int i = 0; i < xs.count; ++i)
        for (int j = 0; j < ys.count; ++j)
            if (!image.isOpaqueRegion(xs.first[i], ys.first[j], xs.last[i], ys.last[j]))
                return false;
    return true;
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
    return opaqueTexels(texture, image, std::int32_t(std::floor(u0 * float(w) - 0.5f)) - 1,
                        std::int32_t(std::floor(u1 * float(w) - 0.5f)) + 2,
                        std::int32_t(std::floor(v0 * float(h) - 0.5f)) - 1,
                        std::int32_t(std::floor(v1 * float(h) - 0.5f)) + 2);
}
// A quad's corners (vertices 0, 1, 2 and 4 of its six) in the plane, and whether they make a
// rectangle along the axes.
jasper::scene::CoverRect boxOf(const std::uint8_t* quad, std::uint32_t stride, bool* rectangle)
{
    float x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        const std::uint8_t* v = quad + std::size_t(k < 3 ? k : 4) * stride;
        x[k] = floatAt(v);
        y[k] = floatAt(v + 4);
    }
    jasper::scene::CoverRect b{std::min({x[0], x[1], x[2], x[3]}), std::min({y[0], y[1], y[2], y[3]}),
                               std::max({x[0], x[1], x[2], x[3]}), std::max({y[0], y[1], y[2], y[3]})};
    int corners = 0;
    for (int k = 0; k < 4; ++k) {
        const bool onX = x[k] == b.x0 || x[k] == b.x1, onY = y[k] == b.y0 || y[k] == b.y1;
        corners |= onX && onY ? 1 << ((x[k] == b.x1 ? 1 : 0) | (y[k] == b.y1 ? 2 : 0)) : 16;
    }
    *rectangle = corners == 15 && !b.isEmpty();
    return b;
}

// The colour alpha of all six vertices is 255.
bool fullAlpha(const std::uint8_t* quad, std::uint32_t stride)
{
    for (int k = 0; k < 6; ++k)
        if (quad[std::size_t(k) * stride + 15] != 0xFF) // after the position's three floats
            return false;
    return true;
}

// Of a rectangle quad of a one-level picture, a part whose filtered samples read only opaque blocks of
// the picture: the blocks of 8 x 8 texels whole inside the quad's texture range (less a see-through
// border of blocks), less a texel and a half on each side (half a texel of the filter's reach, a texel
// to spare); a side whose texels out to the filter's reach are opaque too (as opaqueQuad reads them)
// reaches the quad's edge. The quad's corners
// 0, 1 and 2 (vertices 0, 1, 2) hold (u0, v0), (u1, v0) and (u0, v1), its corner 3 (vertex 4) lies
// opposite corner 0 and its edges along the axes, so the texture coordinates run linearly along x and y
// over both triangles.
bool opaqueInside(const jasper::resource::Texture& texture, const jasper::resource::Image& image,
                  const std::uint8_t* quad, std::uint32_t stride, const jasper::scene::CoverRect& box,
                  jasper::scene::CoverRect* inside)
{
    const std::uint8_t* c1 = quad + stride;
    const std::uint8_t* c2 = quad + 2 * std::size_t(stride);
    const std::uint8_t* c3 = quad + 4 * std::size_t(stride);
    const float x0 = floatAt(quad), y0 = floatAt(quad + 4), x1 = floatAt(c1), y1 = floatAt(c1 + 4);
    const float x2 = floatAt(c2), y2 = floatAt(c2 + 4), x3 = floatAt(c3), y3 = floatAt(c3 + 4);
    const float u0 = floatAt(quad + 16), v0 = floatAt(quad + 20), u1 = floatAt(c1 + 16), v1 = floatAt(c2 + 20);
    const bool uAlongX = y1 == y0 && x2 == x0 && x3 == x1 && y3 == y2;
    const bool uAlongY = x1 == x0 && y2 == y0 && x3 == x2 && y3 == y1;
    if (!(uAlongX || uAlongY) || floatAt(c1 + 20) != v0 || floatAt(c2 + 16) != u0 || floatAt(c3 + 16) != u1 ||
        floatAt(c3 + 20) != v1 || u0 == u1 || v0 == v1)
        return false;
    const float w = float(image.getWidth()), h = float(image.getHeight());
    // Texel edges.
    const float uLo = std::min(u0, u1) * w, uHi = std::max(u0, u1) * w;
    const float vLo = std::min(v0, v1) * h, vHi = std::max(v0, v1) * h;
    if (!(uLo >= 0.0f && vLo >= 0.0f && uHi <= w && vHi <= h))
        return false;
    // The blocks inside: texels a .. b - 1 across, c .. d - 1 down. A see-through border of blocks is
    // left out side by side, a few blocks at most: the columns' sides first and then the rows', or the
    // other way round, whichever leaves more.
    const auto blockA = std::int32_t(std::ceil(uLo / 8.0f)) * 8, blockB = std::int32_t(std::floor(uHi / 8.0f)) * 8;
    const auto blockC = std::int32_t(std::ceil(vLo / 8.0f)) * 8, blockD = std::int32_t(std::floor(vHi / 8.0f)) * 8;
    if (blockA >= blockB || blockC >= blockD)
        return false;
    struct Blocks {
        std::int32_t a, b, c, d;
        std::int64_t area() const { return a < b && c < d ? std::int64_t(b - a) * (d - c) : 0; }
    };
    auto opaqueBlocks = [&image, blockA, blockB, blockC, blockD](bool columnsFirst) {
        Blocks r{blockA, blockB, blockC, blockD};
        auto columns = [&] {
            const bool l = !image.isOpaqueRegion(r.a, r.c, r.a + 7, r.d - 1);
            const bool rt = !image.isOpaqueRegion(r.b - 8, r.c, r.b - 1, r.d - 1);
            r.a += l ? 8 : 0, r.b -= rt && r.b - 8 > r.a ? 8 : 0;
        };
        auto rows = [&] {
            const bool t = !image.isOpaqueRegion(r.a, r.c, r.b - 1, r.c + 7);
            const bool b = !image.isOpaqueRegion(r.a, r.d - 8, r.b - 1, r.d - 1);
            r.c += t ? 8 : 0, r.d -= b && r.d - 8 > r.c ? 8 : 0;
        };
        constexpr int kShrinks = 6;
        for (int n = 0; n < kShrinks && r.area() > 0 && !image.isOpaqueRegion(r.a, r.c, r.b - 1, r.d - 1); ++n) {
            const Blocks before = r;
            columnsFirst ? columns() : rows();
            if (r.area() > 0)
                columnsFirst ? rows() : columns();
            if (r.a == before.a && r.b == before.b && r.c == before.c && r.d == before.d)
                return Blocks{0, 0, 0, 0}; // see-through inside only
        }
        return r.area() > 0 && image.isOpaqueRegion(r.a, r.c, r.b - 1, r.d - 1) ? r : Blocks{0, 0, 0, 0};
    };
    const Blocks byColumns = opaqueBlocks(true), byRows = opaqueBlocks(false);
    const Blocks inner = byColumns.area() >= byRows.area() ? byColumns : byRows;
    if (inner.area() == 0)
        return false;
    const std::int32_t a = inner.a, b = inner.b, c = inner.c, d = inner.d;
    // Out to the filter's reach, side by side; the strips of the sides across take the corners.
    const auto reachL = std::int32_t(std::floor(uLo - 0.5f)) - 1, reachR = std::int32_t(std::floor(uHi - 0.5f)) + 2;
    const auto reachT = std::int32_t(std::floor(vLo - 0.5f)) - 1, reachB = std::int32_t(std::floor(vHi - 0.5f)) + 2;
    std::int32_t left = a, right = b - 1, top = c, bottom = d - 1;
    const bool toL = a == blockA && opaqueTexels(texture, image, reachL, a - 1, top, bottom);
    if (toL)
        left = reachL;
    const bool toR = b == blockB && opaqueTexels(texture, image, b, reachR, top, bottom);
    if (toR)
        right = reachR;
    const bool toT = c == blockC && opaqueTexels(texture, image, left, right, reachT, c - 1);
    if (toT)
        top = reachT;
    const bool toB = d == blockD && opaqueTexels(texture, image, left, right, d, reachB);
    constexpr float kReach = 1.5f;
    const float inLo = toL ? uLo : float(a) + kReach, inHi = toR ? uHi : float(b) - kReach;
    const float inTop = toT ? vLo : float(c) + kReach, inBottom = toB ? vHi : float(d) - kReach;
    if (!(inLo < inHi && inTop < inBottom))
        return false;
    // Along the axis texture coordinate t runs: the place of texel edges lo and hi, a side that reaches
    // the quad's edge taking the edge itself.
    auto span = [&box](float from, float to, float t0, float t1, float size, float lo, float hi, bool loEdge,
                       bool hiEdge, bool alongX, float* first, float* last) {
        const float p = from + (lo / size - t0) / (t1 - t0) * (to - from);
        const float q = from + (hi / size - t0) / (t1 - t0) * (to - from);
        const float e0 = alongX ? box.x0 : box.y0, e1 = alongX ? box.x1 : box.y1;
        auto edge = [e0, e1](float at) { return std::fabs(at - e0) < std::fabs(at - e1) ? e0 : e1; };
        const float pe = loEdge ? edge(p) : p, qe = hiEdge ? edge(q) : q;
        *first = std::min(pe, qe);
        *last = std::max(pe, qe);
    };
    jasper::scene::CoverRect r;
    if (uAlongX) {
        span(x0, x1, u0, u1, w, inLo, inHi, toL, toR, true, &r.x0, &r.x1);
        span(y0, y2, v0, v1, h, inTop, inBottom, toT, toB, false, &r.y0, &r.y1);
    } else {
        span(y0, y1, u0, u1, w, inLo, inHi, toL, toR, false, &r.y0, &r.y1);
        span(x0, x2, v0, v1, h, inTop, inBottom, toT, toB, true, &r.x0, &r.x1);
    }
    *inside = r;
    return !r.isEmpty();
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
        _flushed[i].opaque = opaque;
        if (opaque) {
            state->setBlendSrc(jasper::BlendFactor_One);
            state->setBlendDst(jasper::BlendFactor_Zero);
        }
        state->setAlphaBlendDst(opaque ? jasper::BlendFactor_Zero : jasper::BlendFactor_InvSrcAlpha);
        state->setAlphaTestEnable(!opaque);
    }
}

bool MicaSprite::dropCovered(std::uint32_t index, jasper::scene::CoverSet& covers)
{
    if (index >= _flushedCount || !_shortcuts || _flushedStencil)
        return true;
    Flushed& f = _flushed[index];
    if (covers.walk() != 0) {
        // A batch given twice in a frame is walked at its last place only.
        if (f.walk == covers.walk())
            return true;
        f.walk = covers.walk();
    }
    jasper::resource::VertexBuffer* buffer = getVertexBuffer();
    const jasper::resource::State* state = getBatchState(index);
    std::uint8_t* vertices = buffer != nullptr ? buffer->lock(0, _flushedBytes) : nullptr;
    if (vertices == nullptr || state == nullptr)
        return true;
    // Which of its pixels a quad writes whatever the target held: all of an opaque batch's; of an
    // "over" blend the pixels of alpha 255 (the source times one, the target times zero).
    const std::uint32_t blend = state->getStateParam().blend;
    const std::uint32_t alphaDst = blend >> 19 & 31, alphaOp = blend >> 24 & 15;
    const bool writesWhole = state->getColorWriteMask() == 15 && alphaOp == jasper::BlendOp_Add &&
                             (alphaDst == jasper::BlendFactor_Zero || alphaDst == jasper::BlendFactor_InvSrcAlpha);
    const bool over = writesWhole && (blend & kBlendColourMask) == kBlendOver;
    const jasper::resource::Texture* texture = f.textured ? state->getTexture(0) : nullptr;
    const jasper::resource::Image* image = texture != nullptr ? texture->getImage() : nullptr;
    const std::uint32_t stride = f.textured ? kTexturedQuadBytes / 6 : kColouredQuadBytes / 6;
    std::uint8_t* batch = vertices + std::size_t(f.start) * stride;
    const std::uint32_t quads = f.vertices / 6;
    std::uint32_t kept = quads;
    for (std::uint32_t q = quads; q-- > 0;) {
        std::uint8_t* quad = batch + std::size_t(q) * 6 * stride;
        bool rectangle = false;
        const jasper::scene::CoverRect box = boxOf(quad, stride, &rectangle);
        if (covers.covers(box)) {
            for (int k = 1; k < 6; ++k) // no area: no pixel
                std::memcpy(quad + std::size_t(k) * stride, quad, 12);
            --kept;
            continue;
        }
        if (!rectangle || !writesWhole)
            continue;
        if (f.opaque) {
            covers.add(box);
        } else if (over && fullAlpha(quad, stride)) {
            jasper::scene::CoverRect inside;
            if (!f.textured || (image != nullptr && image->isOpaque()))
                covers.add(box);
            else if (image != nullptr && covers.walk() != 0 &&
                     opaqueInside(*texture, *image, quad, stride, box, &inside))
                covers.add(inside);
        }
    }
    return kept > 0;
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

MicaSprite::MicaSprite(std::uint32_t capacity, const zirconMica::SpriteShaders& shaders)
    : Sprite(capacity, shaders), _flushed(new Flushed[capacity + 1]()), _drawn(new bool[capacity + 1]())
{
    for (std::uint32_t i = 0; i < getCapacity(); ++i)
        if (jasper::scene::element::GeometryShape* shape = getShape(i))
            shape->setCoverClient(this, i);
}

MicaSprite::~MicaSprite()
{
    // The shapes go later, with their mesh.
    for (std::uint32_t i = 0; i < getCapacity(); ++i)
        if (jasper::scene::element::GeometryShape* shape = getShape(i))
            shape->setCoverClient(nullptr, 0);
}

std::uint32_t MicaSprite::flush(SceneHandle* scene)
{
    closeBatch();
    const std::uint32_t count = getBatchCount();
    for (std::uint32_t i = 0; i < count; ++i)
        _flushed[i] = Flushed{getBatchStart(i), getBatchVertices(i), isBatchTextured(i), false, 0};
    _flushedCount = count;
    _flushedBytes = getWriteOffset();
    const jasper::resource::State* first = getBatchState(0);
    _flushedStencil = first != nullptr && first->isStencilEnable();
    markOpaqueBatches();
    // This frame's own quads first: a batch left with none is not given to the scene.
    jasper::scene::CoverSet own;
    for (std::uint32_t i = count; i-- > 0;)
        _drawn[i] = dropCovered(i, own);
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
