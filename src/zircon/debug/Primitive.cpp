// Debug primitives: vertices written in place into storage made once for the capacity, uploaded at flush.
#include "zircon/debug/Primitive.h"

#include <cstring>

#include "basalt/CheckReport.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "math/Matrix34.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"

namespace zircon::debug {

namespace {
// Queues coloured lines or triangles in a byte array and hands them over as one mesh that is used
// again for each batch of them. create builds the buffer, batch, state and mesh around a fixed
// capacity. The add calls check kind and room, then write each corner through put, which touches
// only the byte array. flush copies the filled part into the vertex buffer, gives the batch its
// vertex count and rewinds the count, so whatever belongs to a frame has to be added before that
// frame's flush.
constexpr std::uint32_t kTriangleList = 3;
constexpr std::uint32_t kLineList = 1;
constexpr std::uint32_t kUsagePosition = 0, kUsageColour = 9;
constexpr std::uint32_t kTypeFloat3 = 2, kTypeUByte4N = 8;

// Shifting the bytes out fixes the order as low byte first, whatever the host's own order is.
void putU32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Red sits in the lowest byte, so putU32 lays the colour down as r, g, b, a. For example (255, 96,
// 64, 255) packs to 0xFF4060FF and is stored as FF 60 40 FF.
std::uint32_t packed(const ore::Color32& c)
{
    return std::uint32_t(c.r) | std::uint32_t(c.g) << 8 | std::uint32_t(c.b) << 16 | std::uint32_t(c.a) << 24;
}
} // namespace

Primitive* Primitive::create(bool twoD, bool triangles, std::uint32_t maxCount)
{
    auto* primitive = new Primitive;
    primitive->_twoD = twoD;
    primitive->_triangles = triangles;
    primitive->_maxCount = maxCount;
    // Room for every corner at once: 528 lines take 16 * 528 * 2 = 16896 bytes, 8 triangles 16 * 8
    // * 3 = 384.
    const std::uint32_t bytes = kVertexBytes * maxCount * (triangles ? 3u : 2u);
    primitive->_vertices.assign(bytes, 0);
    // With no capacity the render objects stay null. The add calls then fail on the count check,
    // flush returns null on the missing batch, and release skips what was not made.
    if (bytes == 0)
        return primitive;
    jasper::resource::VertexDeclaration* declaration = jasper::resource::VertexDeclaration::create();
    declaration->setElementNumber(2);
    declaration->addElement(kUsagePosition, kTypeFloat3, 0);
    declaration->addElement(kUsageColour, kTypeUByte4N, 0);
    declaration->commit();
    primitive->_buffer = jasper::resource::VertexBuffer::create();
    primitive->_buffer->initialize(nullptr, bytes, 1);
    primitive->_batch = jasper::resource::Batch::create();
    primitive->_batch->setVertexBuffer(primitive->_buffer);
    primitive->_batch->setVertexDeclaration(declaration);
    primitive->_batch->setPrimitiveType(triangles ? kTriangleList : kLineList);
    primitive->_batch->setStartVertex(0);
    primitive->_batch->setVertexNumber(0);

    primitive->_state = jasper::resource::State::create();
    // Without culling a triangle shows whichever way its corners wind, so callers need not keep an
    // order.
    primitive->_state->setCullMode(jasper::CullMode_None);
    auto* shape = new jasper::scene::element::GeometryShape(true);
    shape->setBatch(primitive->_batch);
    shape->setVertexDeclaration(declaration);
    jasper::scene::element::Material* material = shape->getMaterial();
    // The material is given the same state object that getState returns, which is how a caller's
    // later blend or depth settings reach this mesh.
    material->setState(primitive->_state);
    // The vertex-colour feature alone: each corner's colour as it is written.
    if (resource::ShaderManager* shaders = resource::ShaderManager::getInstance()) {
        resource::ShaderFlagSet flags;
        flags.set(resource::DSF_Use_Color);
        jasper::resource::Shader* vertex = twoD ? shaders->getVertexShader2D(flags) : shaders->getVertexShader(flags);
        jasper::resource::Shader* pixel = twoD ? shaders->getPixelShader2D(flags) : shaders->getPixelShader(flags);
        if (vertex != nullptr) {
            material->setVertexShaderFormat(vertex->getFormat());
            material->setVertexShader(vertex, 0);
        }
        if (pixel != nullptr) {
            material->setPixelShaderFormat(pixel->getFormat());
            material->setPixelShader(pixel, 0);
        }
    }
    primitive->_mesh = cjasper::Mesh::create();
    primitive->_mesh->addShape(shape);
    primitive->_mesh->setWorldMatrix(agate::Matrix34::identity());
    primitive->_mesh->initialize();
    // Drops the reference held by create, only after the batch and the shape have been given the
    // declaration.
    declaration->release();
    return primitive;
}

void Primitive::release()
{
    if (_mesh != nullptr)
        _mesh->deleteLater();
    if (_state != nullptr)
        _state->release();
    if (_batch != nullptr)
        _batch->release();
    if (_buffer != nullptr)
        _buffer->release();
    // The destructor is private, so this is how an instance ends; the pointer must not be used
    // afterwards.
    delete this;
}

bool Primitive::report() const
{
    ore::logFailedCheck("oreGfxUtil", "exceeded max number.", "_DrawingPrimitiveNum < _PrimitiveMax",
                        "src/zircon/debug/Primitive", __LINE__);
    return false;
}

void Primitive::put(std::uint32_t vertex, const agate::Vector3& p, std::uint32_t colour)
{
    // Vertex 10, the start of the sixth line, begins at byte 160: x, y and z fill 160 to 171 and
    // the colour 172 to 175.
    std::uint8_t* at = _vertices.data() + std::size_t(vertex) * kVertexBytes;
    const float xyz[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &xyz[i], 4);
        putU32(at + 4 * i, bits);
    }
    putU32(at + 12, colour);
}

bool Primitive::addLine(const agate::Vector3& from, const agate::Vector3& to, const ore::Color32& colour)
{
    // A line sent to a triangle drawer is refused in the same way as one too many, because its two
    // corners would break the three-corner stride.
    if (_triangles || _count >= _maxCount)
        return report();
    const std::uint32_t c = packed(colour);
    put(_count * 2, from, c);
    put(_count * 2 + 1, to, c);
    ++_count;
    return true;
}

bool Primitive::addTriangle(const agate::Vector3& a, const agate::Vector3& b, const agate::Vector3& c,
                            const ore::Color32& colour)
{
    if (!_triangles || _count >= _maxCount)
        return report();
    const std::uint32_t packedColour = packed(colour);
    put(_count * 3, a, packedColour);
    put(_count * 3 + 1, b, packedColour);
    put(_count * 3 + 2, c, packedColour);
    ++_count;
    return true;
}

cjasper::Mesh* Primitive::flush()
{
    if (_count == 0 || _batch == nullptr)
        return nullptr;
    // Has to be read before the count is cleared below, since it is computed from it. The old
    // bytes stay in the array and later additions overwrite them.
    const std::uint32_t vertices = getVertexCount();
    if (std::uint8_t* staging = _buffer->lock(0, vertices * kVertexBytes))
        std::memcpy(staging, _vertices.data(), std::size_t(vertices) * kVertexBytes);
    _batch->setVertexNumber(vertices);
    _count = 0;
    return _mesh;
}

} // namespace zircon::debug
