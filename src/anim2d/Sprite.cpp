// The sprite adapter: a frame's 2D quads written into one vertex buffer and grouped into batches by texture and blending.
#include "anim2d/Sprite.h"

#include "basalt/Platform.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/PS2D.h"
#include "zircon/resource/format/VS2D.h"

#include <cstring>

namespace zirconMica {

namespace {

// The scene graph's element codes (usage, type).
constexpr std::uint32_t kUsagePosition = 0, kUsageColour = 9, kUsageTexCoord = 5;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeUByte4N = 8;
constexpr std::uint32_t kTriangleList = 3;

// The two triangles of a quad: P0, P1, P2 and P1, P3, P2.
constexpr int kCornerOfVertex[6] = {0, 1, 2, 1, 3, 2};

// Allocates and value-initializes n elements, so pointer arrays start out null. A count of 0 still
// asks for one element's room, and a failed allocation gives null.
template <typename T>
T* allocateArray(std::uint32_t n)
{
    auto* p = static_cast<T*>(ore::Platform::allocate(sizeof(T) * (n > 0 ? n : 1)));
    if (p != nullptr)
        for (std::uint32_t i = 0; i < n; ++i)
            ::new (&p[i]) T();
    return p;
}

// Copies the bytes, as the output is a plain byte cursor, and moves the cursor past them.
void putFloat(std::uint8_t*& out, float v)
{
    std::memcpy(out, &v, 4);
    out += 4;
}

// One shader is enough to keep the caller's set as given. The two formats do not count: a set with
// formats alone is replaced by the framework's.
bool anyShader(const SpriteShaders& s)
{
    return s.texturedVertex != nullptr || s.texturedPixel != nullptr || s.colouredVertex != nullptr ||
           s.colouredPixel != nullptr;
}

} // namespace

SpriteShaders frameworkSpriteShaders()
{
    using namespace zircon::resource;
    SpriteShaders shaders;
    ShaderManager* manager = ShaderManager::getInstance();
    // Without a manager the set stays all null, which the constructor accepts: it then sets no
    // formats on the materials.
    if (manager == nullptr)
        return shaders;
    ShaderFlagSet coloured;
    coloured.set(DSF_Use_Color);
    // Both textured sets start as copies of the coloured one, so the vertex colour stays in use
    // beside the texture.
    ShaderFlagSet texturedVertex = coloured;
    texturedVertex.set(DSF_TexCoord_Num1);
    ShaderFlagSet texturedPixel = coloured;
    texturedPixel.set(DSF_Use_Tex0_With_UV1);
    texturedPixel.set(DSF_Use_Texture_1);
    shaders.texturedVertex = manager->getVertexShader2D(texturedVertex);
    shaders.texturedPixel = manager->getPixelShader2D(texturedPixel);
    shaders.colouredVertex = manager->getVertexShader2D(coloured);
    shaders.colouredPixel = manager->getPixelShader2D(coloured);
    shaders.vertexFormat = format::VS2D::getInstance();
    shaders.pixelFormat = format::PS2D::getInstance();
    return shaders;
}

// Builds all batches, shapes and states up front; a frame later only fills them in. If the buffer
// or an array cannot be had, the constructor returns early with _capacity still 0 and _mesh null.
// Such a sprite drops each quad, and its indexed getters give null, 0 or false.
Sprite::Sprite(std::uint32_t capacity, const SpriteShaders& shaders)
    : _shaders(anyShader(shaders) ? shaders : frameworkSpriteShaders())
{
    // The declarations are made before the early return because the destructor releases them
    // untested.
    _texturedDecl = jasper::resource::VertexDeclaration::create();
    _texturedDecl->setElementNumber(3);
    // Position 12 bytes, colour 4 and texture coordinate 8 make the 24-byte stride; without the
    // last it is 16. The add methods write in this order, and closeBatch divides by these strides,
    // so all of them change together.
    _texturedDecl->addElement(kUsagePosition, kTypeFloat3, 0);
    _texturedDecl->addElement(kUsageColour, kTypeUByte4N, 0);
    _texturedDecl->addElement(kUsageTexCoord, kTypeFloat2, 0);
    _texturedDecl->commit();
    _colouredDecl = jasper::resource::VertexDeclaration::create();
    _colouredDecl->setElementNumber(2);
    _colouredDecl->addElement(kUsagePosition, kTypeFloat3, 0);
    _colouredDecl->addElement(kUsageColour, kTypeUByte4N, 0);
    _colouredDecl->commit();
    if (capacity > 0) {
        _vertexBuffer = jasper::resource::VertexBuffer::create();
        if (_vertexBuffer != nullptr && !_vertexBuffer->initialize(nullptr, capacity * kTexturedQuadBytes, 1)) {
            // A buffer that failed to initialize is treated like one that was not created: the
            // null leads to the early return below.
            _vertexBuffer->release();
            _vertexBuffer = nullptr;
        }
    }
    _batches = allocateArray<jasper::resource::PrimitiveBatch*>(capacity);
    _shapes = allocateArray<jasper::scene::element::GeometryShape*>(capacity);
    _states = allocateArray<jasper::resource::State*>(capacity);
    _info = allocateArray<BatchInfo>(capacity);
    if (_vertexBuffer == nullptr || _batches == nullptr || _shapes == nullptr || _states == nullptr ||
        _info == nullptr)
        return;
    _mesh = zircon::cjasper::Mesh::create();
    for (std::uint32_t i = 0; i < capacity; ++i) {
        auto* batch = jasper::resource::PrimitiveBatch::create();
        batch->setPrimitiveType(kTriangleList);
        // The vertex range and declaration are starting values; closeBatch sets the real ones for
        // each batch it closes.
        batch->setStartVertex(6 * i);
        batch->setVertexNumber(6);
        batch->setVertexBuffer(_vertexBuffer);
        batch->setVertexDeclaration(_texturedDecl);
        auto* shape = new jasper::scene::element::GeometryShape(true);
        shape->setDrawMode(jasper::scene::element::Shape::kDrawPlain);
        shape->setBatch(batch);
        shape->setVertexDeclaration(_texturedDecl);
        auto* state = jasper::resource::State::create();
        state->setTextureNumber(1);
        // A matrix that mirrors a quad reverses its winding; without culling it still draws.
        state->setCullMode(jasper::CullMode_None);
        state->setAlphaTestEnable(true);
        state->setAlphaBlendEnable(true);
        // With depth neither tested nor written, quads overlap in the order they are drawn,
        // whatever depth their matrix gives them.
        state->setDepthTestEnable(false);
        state->setDepthWriteEnable(false);
        jasper::scene::element::Material* material = shape->getMaterial();
        material->setState(state);
        if (_shaders.vertexFormat != nullptr)
            material->setVertexShaderFormat(_shaders.vertexFormat);
        if (_shaders.pixelFormat != nullptr)
            material->setPixelShaderFormat(_shaders.pixelFormat);
        material->prepareCommands();
        _mesh->addShape(shape);
        _batches[i] = batch;
        _shapes[i] = shape;
        _states[i] = state;
    }
    // Set only once every slot is filled, since the destructor and the getters use all entries
    // below _capacity.
    _capacity = capacity;
    // The mesh keeps to the framework's 2D set (and to bit 0 of a scene unit's flags) whenever its shaders are
    // chosen again; each closed batch then takes the pair of its vertex kind.
    _mesh->setAlternateShaderSet(1);
    if (zircon::resource::ShaderManager::getInstance() != nullptr)
        _mesh->reselectShaders(nullptr);
}

Sprite::~Sprite()
{
    // The mesh takes its shapes with it.
    if (_mesh != nullptr)
        _mesh->deleteLater();
    // Batches and states are released here but shapes are not, as they went to the mesh. _capacity
    // is 0 after an early return, so no unfilled slot is touched.
    for (std::uint32_t i = 0; i < _capacity; ++i) {
        _batches[i]->release();
        _states[i]->release();
    }
    ore::Platform::deallocate(_batches);
    ore::Platform::deallocate(_shapes);
    ore::Platform::deallocate(_states);
    ore::Platform::deallocate(_info);
    if (_vertexBuffer != nullptr)
        _vertexBuffer->release();
    _texturedDecl->release();
    _colouredDecl->release();
}

// Stores the texture for the quads that follow; the open batch keeps its own until the next quad
// is reserved. No reference is taken here, so the texture has to stay alive until closeBatch has
// passed it to a state.
void Sprite::setTexture(jasper::resource::Texture* texture)
{
    if (_next.texture != texture)
        _dirty = 1;
    _next.texture = texture;
}

void Sprite::setBlend(std::uint32_t src, std::uint32_t dst)
{
    if (_next.blendSrc != src || _next.blendDst != dst)
        _dirty = 1;
    _next.blendSrc = src;
    _next.blendDst = dst;
}

void Sprite::setBlendOp(std::uint32_t op)
{
    if (_next.blendOp != op)
        _dirty = 1;
    _next.blendOp = op;
}

// Finds room for one quad and is the place where pending texture or blend changes take effect. It
// returns the write position, or null when batches or bytes have run out; the callers advance
// _writeOffset and _openQuads themselves.
std::uint8_t* Sprite::reserve(std::uint32_t bytes)
{
    if (_batchIndex >= _capacity)
        return nullptr;
    if (_dirty != 0) {
        // Close first, then adopt _next: the open quads were added under _current and must be
        // closed with it. On the first quad of a frame nothing is open and the close does nothing.
        closeBatch();
        _current = _next;
        _dirty = 0;
        // The close may have used the last slot. With capacity 1, a quad, a new texture and a
        // second quad leave _batchIndex at 1, and the second quad is dropped.
        if (_batchIndex == _capacity)
            return nullptr;
    }
    // Room is counted in bytes, in 64 bits so that the products cannot wrap. Capacity 2 gives 288
    // bytes: two textured quads, or three coloured ones if they share a batch.
    if (std::uint64_t(_writeOffset) + bytes > std::uint64_t(_capacity) * kTexturedQuadBytes)
        return nullptr;
    // One upload range from the frame's first byte to its last.
    std::uint8_t* base = _vertexBuffer->lock(0, _writeOffset + bytes);
    return base != nullptr ? base + _writeOffset : nullptr;
}

namespace {

// Applies the first two rows of the 3x4 row-major matrix. The corners have z = 0, so the third
// column (m[2], m[6]) drops out.
void placeCorners(float out[8], const float corners[8], const float* m)
{
    for (int i = 0; i < 4; ++i) {
        const float x = corners[2 * i], y = corners[2 * i + 1];
        if (m == nullptr) {
            out[2 * i] = x;
            out[2 * i + 1] = y;
        } else {
            out[2 * i] = m[0] * x + m[1] * y + m[3];
            out[2 * i + 1] = m[4] * x + m[5] * y + m[7];
        }
    }
}

// The third row of the matrix gives the depth. It needs the corners as passed in, not those
// placeCorners has already moved.
float depthOf(const float corners[8], int i, const float* m)
{
    return m == nullptr ? 0.0f : m[8] * corners[2 * i] + m[9] * corners[2 * i + 1] + m[11];
}

// A colour stored blue, green, red, alpha as the vertex colour (red,
// green, blue, alpha bytes).
void putColour(std::uint8_t*& out, const std::uint8_t bgra[4], const std::uint8_t* modulate)
{
    // Works on a copy: corners 1 and 2 are each written twice per quad, and modulating the
    // caller's colours in place would darken them twice.
    std::uint8_t c[4] = {bgra[0], bgra[1], bgra[2], bgra[3]};
    if (modulate != nullptr)
        Sprite::modulateColour(c, modulate);
    out[0] = c[2];
    out[1] = c[1];
    out[2] = c[0];
    out[3] = c[3];
    out += 4;
}

} // namespace

void Sprite::addTexturedQuad(const float corners[8], const std::uint8_t colours[16], const float uv[4],
                             const float* matrix, const std::uint8_t* modulate)
{
    std::uint8_t* out = reserve(kTexturedQuadBytes);
    if (out == nullptr)
        return;
    float p[8];
    placeCorners(p, corners, matrix);
    // Spreads the two uv corners over top-left, top-right, bottom-left and bottom-right: u changes
    // from left to right, v from top to bottom.
    const float us[4] = {uv[0], uv[2], uv[0], uv[2]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int v = 0; v < 6; ++v) {
        const int c = kCornerOfVertex[v];
        putFloat(out, p[2 * c]);
        putFloat(out, p[2 * c + 1]);
        putFloat(out, depthOf(corners, c, matrix));
        putColour(out, colours + 4 * c, modulate);
        putFloat(out, us[c]);
        putFloat(out, vs[c]);
    }
    // The offset moves only after all six vertices are written, so a dropped quad leaves no gap.
    _writeOffset += kTexturedQuadBytes;
    _openQuads += 1;
    _openTextured = true;
}

void Sprite::addColouredQuad(const float corners[8], const std::uint8_t colours[16], const float* matrix,
                             const std::uint8_t* modulate)
{
    std::uint8_t* out = reserve(kColouredQuadBytes);
    if (out == nullptr)
        return;
    float p[8];
    placeCorners(p, corners, matrix);
    for (int v = 0; v < 6; ++v) {
        const int c = kCornerOfVertex[v];
        putFloat(out, p[2 * c]);
        putFloat(out, p[2 * c + 1]);
        putFloat(out, depthOf(corners, c, matrix));
        putColour(out, colours + 4 * c, modulate);
    }
    _writeOffset += kColouredQuadBytes;
    _openQuads += 1;
    _openTextured = false;
}

// Turns the open quads into batch _batchIndex using _current. The end of a frame needs this call
// too, because getBatchCount counts closed batches only and the last group has no later quad to
// close it. With nothing open it uses up no slot.
void Sprite::closeBatch()
{
    if (_openQuads == 0 || _batchIndex >= _capacity)
        return;
    const std::uint32_t i = _batchIndex;
    jasper::resource::State* state = _states[i];
    state->setTexture(0, _current.texture);
    state->setBlendSrc(jasper::BlendFactor(_current.blendSrc));
    state->setBlendDst(jasper::BlendFactor(_current.blendDst));
    state->setBlendOp(jasper::BlendOp(_current.blendOp));
    // The texture alone decides the vertex kind, so a batch with a texture must hold textured
    // quads and one without must hold coloured quads.
    const bool textured = _current.texture != nullptr;
    const std::uint32_t quadBytes = textured ? kTexturedQuadBytes : kColouredQuadBytes;
    jasper::resource::VertexDeclaration* decl = textured ? _texturedDecl : _colouredDecl;
    const std::uint32_t stride = textured ? 24 : 16;
    // The byte offset divides evenly whichever kinds came before, as 144 and 96 are both multiples
    // of 24 and 16. One textured quad followed by two coloured ones: the offset is 336, and (336 -
    // 2 * 96) / 16 = 9, which is byte 144.
    const std::uint32_t start = (_writeOffset - _openQuads * quadBytes) / stride;
    jasper::resource::PrimitiveBatch* batch = _batches[i];
    batch->setVertexDeclaration(decl);
    batch->setStartVertex(start);
    batch->setVertexNumber(_openQuads * 6);
    _shapes[i]->setVertexDeclaration(decl);
    jasper::scene::element::Material* material = _shapes[i]->getMaterial();
    // The shader pair has to match the declaration set above, so both follow from the same flag.
    material->setVertexShader(textured ? _shaders.texturedVertex : _shaders.colouredVertex, 0);
    material->setPixelShader(textured ? _shaders.texturedPixel : _shaders.colouredPixel, 0);
    _info[i] = BatchInfo{start, _openQuads * 6, textured};
    _batchIndex += 1;
    _openQuads = 0;
}

// Rewinds to the start of the buffer. Quads still open are discarded, while texture, blending and
// a pending change carry over to the next frame.
void Sprite::resetFrame()
{
    _writeOffset = 0;
    _openQuads = 0;
    _batchIndex = 0;
}

void Sprite::modulateColour(std::uint8_t colour[4], const std::uint8_t by[4])
{
    for (int i = 0; i < 4; ++i) {
        // The integer division floors: 128 * 128 / 255 = 64, and 255 leaves a channel as it was.
        const unsigned v = unsigned(colour[i]) * unsigned(by[i]) / 255u;
        colour[i] = std::uint8_t(v > 255 ? 255 : v);
    }
}

// Bounded by capacity rather than by closed batches, since the shapes live as long as the sprite;
// getBatch and getBatchState do the same.
jasper::scene::element::GeometryShape* Sprite::getShape(std::uint32_t i) const
{
    return i < _capacity ? _shapes[i] : nullptr;
}
jasper::resource::PrimitiveBatch* Sprite::getBatch(std::uint32_t i) const
{
    return i < _capacity ? _batches[i] : nullptr;
}
// Bounded by the closed batches, because entries from _batchIndex on may still hold an earlier
// frame's values.
std::uint32_t Sprite::getBatchStart(std::uint32_t i) const { return i < _batchIndex ? _info[i].start : 0; }
std::uint32_t Sprite::getBatchVertices(std::uint32_t i) const { return i < _batchIndex ? _info[i].vertices : 0; }
bool Sprite::isBatchTextured(std::uint32_t i) const { return i < _batchIndex && _info[i].textured; }
jasper::resource::State* Sprite::getBatchState(std::uint32_t i) const { return i < _capacity ? _states[i] : nullptr; }

const std::uint8_t* Sprite::getVertexData() const
{
    return _vertexBuffer != nullptr ? _vertexBuffer->getBuffer() : nullptr;
}

} // namespace zirconMica
