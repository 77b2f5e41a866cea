// Immediate-mode geometry for game code: lines, triangles and quads in screen units, batched by render state, flushed into a scene.
#include "GameLib/PrimitiveHandle.h"

#include "GameLib/MicaPlayer.h"
#include "GameLib/PostEffectManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/TextureHandle.h"
#include "GameLib/UserShaderTable.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/resource/ShaderManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace glb {

namespace {
// Collects lines, triangles and quads into one vertex buffer and hands them to a scene as batches
// that share a render state. The constructor prepares a batch, a shape and a state for each unit
// of capacity. The texture, blend and alpha-test setters only record a requested state; the next
// primitive closes the open batch if that state changed, so a setter must come before the
// primitives it is meant for. Each put call reserves room, then writes its vertices there. flush
// closes the last batch, passes the closed shapes on and rewinds the counters.
constexpr std::uint32_t kUsagePosition = 0, kUsageColour = 9, kUsageTexCoord = 5;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeUByte4N = 8;
constexpr std::uint32_t kLineList = 1, kTriangleList = 3;

void putFloat(std::uint8_t*& out, float v)
{
    std::memcpy(out, &v, 4);
    out += 4;
}

// A quad counts 6 because it is written as two separate triangles, without an index buffer.
std::uint32_t verticesOf(std::uint32_t type)
{
    return type == PrimitiveHandle::kLines ? 2u : type == PrimitiveHandle::kTriangles ? 3u : 6u;
}
} // namespace

// A type above kQuads becomes kQuads. _perPrimitive is computed from the clamped member _type,
// which works because _type is declared before it in the class.
PrimitiveHandle::PrimitiveHandle(std::uint32_t type, std::uint32_t count, bool textured, bool screenSpace,
                                 const UserShader* userShader)
    : _textured(textured ? 1 : 0), _screenSpace(screenSpace ? 1 : 0), _type(type > kQuads ? kQuads : type),
      _count(count), _perPrimitive(verticesOf(_type))
{
    _declaration = jasper::resource::VertexDeclaration::create();
    // The element order is the byte order putVertex writes: position at 0, texture coordinate at
    // 12 and colour at 20 for 24 bytes, or colour at 12 for 16 bytes without texture. The
    // declaration, putVertex and getVertexSize must change together.
    _declaration->setElementNumber(textured ? 3 : 2);
    _declaration->addElement(kUsagePosition, kTypeFloat3, 0);
    if (textured)
        _declaration->addElement(kUsageTexCoord, kTypeFloat2, 0);
    _declaration->addElement(kUsageColour, kTypeUByte4N, 0);
    _declaration->commit();
    // With the framework's shader manager the mesh's selector chooses the shaders, and the materials take the
    // parameter layouts of what it chose (2D for a screen-space mesh, 3D for a world-space one). Without one,
    // the shaders set for sprites. A user shader brings its own.
    const bool selected = userShader == nullptr && zircon::resource::ShaderManager::getInstance() != nullptr;
    const zirconMica::SpriteShaders shaders =
        userShader != nullptr || selected ? zirconMica::SpriteShaders{} : spriteShaders();
    if (count > 0) {
        _vertexBuffer = jasper::resource::VertexBuffer::create();
        if (_vertexBuffer != nullptr &&
            !_vertexBuffer->initialize(nullptr, count * _perPrimitive * getVertexSize(), 1)) {
            _vertexBuffer->release();
            _vertexBuffer = nullptr;
        }
    }
    // Without a buffer, because count is 0 or creation failed, the capacity becomes 0: later
    // primitives are dropped, flush finds no closed batch, and _mesh stays null with the vectors
    // empty.
    if (_vertexBuffer == nullptr) {
        _count = 0;
        return;
    }
    _mesh = zircon::cjasper::Mesh::create();
    _batches.resize(count);
    _shapes.resize(count);
    _states.resize(count);
    _starts.assign(count, 0);
    _vertices.assign(count, 0);
    // As many batches as primitives, since the state may change before each one. The vertex range
    // set here is provisional; closeBatch replaces it.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* batch = jasper::resource::PrimitiveBatch::create();
        batch->setPrimitiveType(_type == kLines ? kLineList : kTriangleList);
        batch->setStartVertex(i * _perPrimitive);
        batch->setVertexNumber(_perPrimitive);
        batch->setVertexBuffer(_vertexBuffer);
        batch->setVertexDeclaration(_declaration);
        auto* shape = new jasper::scene::element::GeometryShape(true);
        shape->setDrawMode(jasper::scene::element::Shape::kDrawPlain);
        shape->setBatch(batch);
        shape->setVertexDeclaration(_declaration);
        auto* state = jasper::resource::State::create();
        state->setTextureNumber(_textured);
        state->setCullMode(jasper::CullMode(2));
        if (_screenSpace != 0) {
            state->setDepthTestEnable(false);
            state->setDepthWriteEnable(false);
        }
        if (userShader != nullptr)
            state->addStaticUserParameterS32("tsUserShader", 1);
        jasper::scene::element::Material* material = shape->getMaterial();
        material->setState(state);
        if (shaders.vertexFormat != nullptr)
            material->setVertexShaderFormat(shaders.vertexFormat);
        if (shaders.pixelFormat != nullptr)
            material->setPixelShaderFormat(shaders.pixelFormat);
        material->prepareCommands();
        // Only the sprite fallback sets shaders here; the other two cases are handled once the
        // mesh holds every shape.
        if (!selected && userShader == nullptr) {
            material->setVertexShader(_textured ? shaders.texturedVertex : shaders.colouredVertex, 0);
            material->setPixelShader(_textured ? shaders.texturedPixel : shaders.colouredPixel, 0);
        }
        _mesh->addShape(shape);
        _batches[i] = batch;
        _shapes[i] = shape;
        _states[i] = state;
    }
    if (_screenSpace != 0) {
        // The framework's 2D set, kept whenever a scene unit has the mesh's shaders chosen again.
        if (userShader == nullptr)
            _mesh->setAlternateShaderSet(1);
    } else if (const PostEffectManager* effects = getPostEffectManager(currentScreen())) {
        // A world-space mesh draws with the effects of its screen's post-effect set-up (its depth output for
        // depth of field) and the framework's 3D shaders for them.
        _mesh->setRenderFlags(effects->getFlags(), 0);
    }
    if (userShader != nullptr) {
        applyUserShader(*userShader, _mesh, UserShaderUse::Build);
    } else if (selected) {
        // A material's layout is set once: the first choice sets it.
        _mesh->selectShaders(nullptr, true);
        // The commands prepared in the loop predate the selected layouts, so they are prepared
        // again.
        for (jasper::scene::element::GeometryShape* shape : _shapes)
            shape->getMaterial()->prepareCommands();
    }
}

// After a constructor that got no buffer, only the declaration is left to release: it is created
// before the early return, so it needs no null check, while the mesh and the buffer do.
PrimitiveHandle::~PrimitiveHandle()
{
    // The mesh takes its shapes with it.
    if (_mesh != nullptr)
        _mesh->deleteLater();
    for (std::uint32_t i = 0; i < _shapes.size(); ++i) {
        _batches[i]->release();
        _states[i]->release();
    }
    if (_vertexBuffer != nullptr)
        _vertexBuffer->release();
    _declaration->release();
}

// Compares with the last requested state, so repeating a setter with the same values splits no
// batch. Changing a value and changing it back before the next primitive still leaves _dirty at 1
// and can cost an extra batch.
void PrimitiveHandle::markDirty(const RenderState& next)
{
    if (!(next == _requested))
        _dirty = 1;
    _requested = next;
}

void PrimitiveHandle::setTexture(const TextureHandle* texture)
{
    setTextureObject(texture != nullptr ? texture->getTexture() : nullptr);
}

// Ignored on an untextured handle, so _dirty stays clear and no batch is split for a texture it
// could not show.
void PrimitiveHandle::setTextureObject(jasper::resource::Texture* texture)
{
    if (_textured == 0)
        return;
    RenderState next = _requested;
    next.texture = texture;
    markDirty(next);
}

void PrimitiveHandle::setBlendEnable(bool on)
{
    RenderState next = _requested;
    next.blendEnable = on ? 1 : 0;
    markDirty(next);
}

// The values are recorded even while blending is off, but closeBatch passes them on only for a
// batch with blending on.
void PrimitiveHandle::setBlendFunc(std::uint32_t src, std::uint32_t dst, std::uint32_t op)
{
    RenderState next = _requested;
    next.blendSrc = src;
    next.blendDst = dst;
    next.blendOp = op;
    markDirty(next);
}

void PrimitiveHandle::setAlphaTest(bool on, std::uint8_t ref)
{
    RenderState next = _requested;
    next.alphaTestEnable = on ? 1 : 0;
    next.alphaTestRef = ref;
    markDirty(next);
}

// Writes the applied state, not the requested one, because the open primitives were put before the
// request changed. An empty batch takes no slot, so closed batches never outnumber the primitives
// written.
void PrimitiveHandle::closeBatch()
{
    if (_open == 0 || _closed >= _count)
        return;
    jasper::resource::State* state = _states[_closed];
    if (_textured != 0)
        state->setTexture(0, _applied.texture);
    state->setAlphaTestEnable(_applied.alphaTestEnable != 0);
    if (_applied.alphaTestEnable != 0)
        state->setAlphaRef(_applied.alphaTestRef);
    state->setAlphaBlendEnable(_applied.blendEnable != 0);
    if (_applied.blendEnable != 0) {
        state->setBlendSrc(jasper::BlendFactor(_applied.blendSrc));
        state->setBlendDst(jasper::BlendFactor(_applied.blendDst));
        state->setBlendOp(jasper::BlendOp(_applied.blendOp));
    }
    // The open primitives are the last _open ones written. Take 3 quads in one state, then 2 in
    // another: the first batch starts at (3 - 3) * 6 = 0 with 18 vertices, the second at (5 - 2) *
    // 6 = 18 with 12.
    const std::uint32_t start = (_written - _open) * _perPrimitive;
    _batches[_closed]->setStartVertex(start);
    _batches[_closed]->setVertexNumber(_open * _perPrimitive);
    _starts[_closed] = start;
    _vertices[_closed] = _open * _perPrimitive;
    ++_closed;
    _open = 0;
}

// Returns the place for exactly _perPrimitive vertices. The primitive is already counted as
// written and open by then, so a caller that gets a pointer has to fill it.
std::uint8_t* PrimitiveHandle::reservePrimitive()
{
    // Past the capacity the primitive is dropped: the vertex buffer has room
    // for count primitives and no more.
    if (_closed >= _count || _written >= _count) {
        ++_dropped;
        return nullptr;
    }
    if (_dirty != 0) {
        // closeBatch still needs the old _applied, so the requested state is taken over only
        // afterwards.
        closeBatch();
        _applied = _requested;
        _dirty = 0;
        if (_closed >= _count) {
            ++_dropped;
            return nullptr;
        }
    }
    const std::uint32_t bytes = _perPrimitive * getVertexSize();
    // Locks from the start of the buffer through the new primitive, then steps over the earlier
    // ones. For the third textured quad bytes is 144: 432 bytes are locked and writing starts at
    // 288.
    std::uint8_t* base = _vertexBuffer->lock(0, (_written + 1) * bytes);
    if (base == nullptr) {
        ++_dropped;
        return nullptr;
    }
    std::uint8_t* out = base + _written * bytes;
    ++_written;
    ++_open;
    return out;
}

void PrimitiveHandle::putVertex(std::uint8_t*& out, const float p[3], ore::Color32 colour, float u, float v) const
{
    putFloat(out, p[0]);
    putFloat(out, p[1]);
    putFloat(out, p[2]);
    if (_textured != 0) {
        putFloat(out, u);
        putFloat(out, v);
    }
    // The vertex colour bytes as the 2D shaders read them: red, green, blue, alpha.
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
    out += 4;
}

void PrimitiveHandle::putLine(const float p0[3], const float p1[3], ore::Color32 colour)
{
    if (_type != kLines || _textured != 0) {
        ++_dropped;
        return;
    }
    std::uint8_t* out = reservePrimitive();
    if (out == nullptr)
        return;
    putVertex(out, p0, colour, 0, 0);
    putVertex(out, p1, colour, 0, 0);
}

// There is no parameter for texture coordinates, so on a textured handle all three corners get 0,
// 0.
void PrimitiveHandle::putTriangle(const float p0[3], const float p1[3], const float p2[3], ore::Color32 colour)
{
    if (_type != kTriangles) {
        ++_dropped;
        return;
    }
    std::uint8_t* out = reservePrimitive();
    if (out == nullptr)
        return;
    putVertex(out, p0, colour, 0, 0);
    putVertex(out, p1, colour, 0, 0);
    putVertex(out, p2, colour, 0, 0);
}

// Corners 0, 1, 2 and 1, 3, 2 make the two triangles. Both run in the same direction, so culling
// treats the halves alike. _type is not checked here: the caller must have a quad handle, as 6
// vertices are written.
void PrimitiveHandle::putQuadVertices(const float p[4][3], ore::Color32 colour, float l, float t, float r, float b)
{
    std::uint8_t* out = reservePrimitive();
    if (out == nullptr)
        return;
    putVertex(out, p[0], colour, l, t);
    putVertex(out, p[1], colour, r, t);
    putVertex(out, p[2], colour, l, b);
    putVertex(out, p[1], colour, r, t);
    putVertex(out, p[3], colour, r, b);
    putVertex(out, p[2], colour, l, b);
}

void PrimitiveHandle::putQuad(const float p0[3], const float p1[3], const float p2[3], const float p3[3],
                              ore::Color32 colour, float left, float top, float right, float bottom)
{
    if (_type != kQuads) {
        ++_dropped;
        return;
    }
    const float p[4][3] = {{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]}, {p3[0], p3[1], p3[2]}};
    putQuadVertices(p, colour, left, top, right, bottom);
}

// With x 10, y 20, w 100 and h 50 the corners are (10, 20), (110, 20), (10, 70) and (110, 70). The
// matrix is applied as each rectangle is put, so changing it affects only later ones.
void SpriteHandle::putRect(float x, float y, float w, float h, ore::Color32 colour, float left, float top,
                           float right, float bottom)
{
    float p[4][3] = {{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}};
    if (_useMatrix != 0) {
        const float* m = _matrix;
        for (auto& c : p) {
            // Copies, because each row needs the corner's original values after earlier rows have
            // overwritten them. A row is 4 floats with its offset last: m[3], m[7], m[11].
            const float cx = c[0], cy = c[1], cz = c[2];
            c[0] = m[0] * cx + m[1] * cy + m[2] * cz + m[3];
            c[1] = m[4] * cx + m[5] * cy + m[6] * cz + m[7];
            c[2] = m[8] * cx + m[9] * cy + m[10] * cz + m[11];
        }
    }
    putQuadVertices(p, colour, left, top, right, bottom);
}

// The last batch has no later state change to close it, so it is closed first. With a null scene
// the batches are discarded. The requested state and the dropped count are kept for the next
// frame.
std::uint32_t PrimitiveHandle::flush(SceneHandle* scene)
{
    closeBatch();
    if (scene != nullptr && _closed != 0) {
        if (_screenSpace != 0) {
            for (std::uint32_t i = 0; i < _closed; ++i)
                scene->addShape(_shapes[i]);
        } else {
            // World-space batches draw through their mesh, placed by the handle's matrix.
            agate::Matrix34 world;
            std::copy(std::begin(_matrix), std::end(_matrix), world.m);
            // One matrix covers all batches of this flush: the value _matrix has now, not when the
            // primitives were put.
            _mesh->setWorldMatrix(world);
            for (std::uint32_t i = 0; i < _closed; ++i)
                scene->addMeshShape(_shapes[i]);
        }
    }
    _written = 0;
    _closed = 0;
    _open = 0;
    return 0;
}

// _count is 0 when there is no buffer, so the empty vectors are never indexed.
std::uint32_t PrimitiveHandle::getBatchStart(std::uint32_t i) const { return i < _count ? _starts[i] : 0; }
std::uint32_t PrimitiveHandle::getBatchVertices(std::uint32_t i) const { return i < _count ? _vertices[i] : 0; }
const std::uint8_t* PrimitiveHandle::getVertexData() const
{
    return _vertexBuffer != nullptr ? _vertexBuffer->getBuffer() : nullptr;
}

// Goes straight to the states, past _requested and _dirty, so it splits no batch and also reaches
// primitives already put but not yet flushed. closeBatch leaves these settings alone. The stencil
// setters below work the same way.
void PrimitiveHandle::setColorMask(bool r, bool g, bool b, bool a)
{
    for (auto* s : _states)
        s->setColorWriteMask(r, g, b, a);
}
void PrimitiveHandle::setStencilEnable(bool on)
{
    for (auto* s : _states)
        s->setStencilEnable(on);
}
void PrimitiveHandle::setStencilFunc(std::uint32_t func)
{
    for (auto* s : _states)
        s->setStencilFunc(jasper::CmpFunc(func));
}
void PrimitiveHandle::setStencilFailOp(std::uint32_t op)
{
    for (auto* s : _states)
        s->setStencilFailOp(jasper::StencilOp(op));
}
void PrimitiveHandle::setStencilZFailOp(std::uint32_t op)
{
    for (auto* s : _states)
        s->setStencilZFailOp(jasper::StencilOp(op));
}
void PrimitiveHandle::setStencilPassOp(std::uint32_t op)
{
    for (auto* s : _states)
        s->setStencilPassOp(jasper::StencilOp(op));
}
void PrimitiveHandle::setStencilRef(std::uint32_t ref)
{
    for (auto* s : _states)
        s->setStencilRef(ref);
}
void PrimitiveHandle::setStencilMask(std::uint32_t mask)
{
    for (auto* s : _states)
        s->setStencilMask(mask);
}
void PrimitiveHandle::setStencilWriteMask(std::uint32_t mask)
{
    for (auto* s : _states)
        s->setStencilWriteMask(mask);
}

} // namespace glb
