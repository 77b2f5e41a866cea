// Turning the register's meshes into scene-graph meshes: its vertex buffer copied, its batches, states and shaders.
#include "GameLib/QuillMeshDraw.h"

#include <algorithm>
#include <cstring>

#include "GameLib/SceneHandle.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "quill_VML/graphics/PrimitiveRegister.h"

namespace glb {

namespace {
constexpr std::uint32_t kUsagePosition = 0, kUsageNormal = 3, kUsageTexCoord = 5, kUsageColour = 9;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeUByte4N = 8;

// The library's declaration numbers to the slots of _declarations; -1 for none.
int declarationSlot(std::uint32_t decl)
{
    switch (decl) {
    case quill::kVertexDecl_PC:
        return 0;
    case quill::kVertexDecl_PCT:
        return 1;
    case quill::kVertexDecl_PNTC:
        return 2;
    default:
        return -1;
    }
}

// Element order gives the library's layouts: PC 16 bytes, PCT colour at 12 and texture at 16,
// PNTC normal at 12, texture at 24 and colour at 32.
jasper::resource::VertexDeclaration* makeDeclaration(int slot)
{
    auto* d = jasper::resource::VertexDeclaration::create();
    d->setElementNumber(slot == 0 ? 2 : slot == 1 ? 3 : 4);
    d->addElement(kUsagePosition, kTypeFloat3, 0);
    if (slot == 2) {
        d->addElement(kUsageNormal, kTypeFloat3, 0);
        d->addElement(kUsageTexCoord, kTypeFloat2, 0);
        d->addElement(kUsageColour, kTypeUByte4N, 0);
    } else {
        d->addElement(kUsageColour, kTypeUByte4N, 0);
        if (slot == 1)
            d->addElement(kUsageTexCoord, kTypeFloat2, 0);
    }
    d->commit();
    return d;
}
} // namespace

QuillMeshDraw::QuillMeshDraw(std::uint32_t bufferSize, std::uint32_t meshCount) : _bufferSize(bufferSize)
{
    for (int i = 0; i < 3; ++i)
        _declarations[i] = makeDeclaration(i);
    _vertexBuffer = jasper::resource::VertexBuffer::create();
    if (_vertexBuffer != nullptr && (bufferSize == 0 || !_vertexBuffer->initialize(nullptr, bufferSize, 1))) {
        _vertexBuffer->release();
        _vertexBuffer = nullptr;
    }
    if (_vertexBuffer == nullptr)
        return;
    _entries.resize(meshCount);
    for (Entry& e : _entries) {
        e.batch = jasper::resource::PrimitiveBatch::create();
        e.batch->setVertexBuffer(_vertexBuffer);
        e.batch->setVertexDeclaration(_declarations[0]);
        e.shape = new jasper::scene::element::GeometryShape(true);
        e.shape->setDrawMode(jasper::scene::element::Shape::kDrawPlain);
        e.shape->setBatch(e.batch);
        e.shape->setVertexDeclaration(_declarations[0]);
        e.state = jasper::resource::State::create();
        e.state->setTextureNumber(1);
        e.shape->getMaterial()->setState(e.state);
        e.mesh = new jasper::scene::element::Mesh;
        e.mesh->addShape(e.shape);
        e.mesh->updateRequirements();
    }
}

QuillMeshDraw::~QuillMeshDraw()
{
    for (Entry& e : _entries) {
        e.mesh->deleteLater();  // its shape goes with it
        e.batch->release();
        e.state->release();
    }
    if (_vertexBuffer != nullptr)
        _vertexBuffer->release();
    for (auto* d : _declarations)
        d->release();
}

void QuillMeshDraw::setShader(std::uint32_t number, jasper::resource::Shader* shader,
                              jasper::resource::ShaderFormat* format)
{
    _shaders[number] = {shader, format};
    for (Entry& e : _entries)
        e.shadersSet = false;
}

void QuillMeshDraw::setTexture(std::uint32_t handle, jasper::resource::Texture* texture) { _textures[handle] = texture; }

bool QuillMeshDraw::fill(Entry& e, const quill::QlkMeshRecord& r)
{
    const int slot = declarationSlot(r.decl);
    auto vs = _shaders.find(r.material.vertexShader), ps = _shaders.find(r.material.pixelShader);
    if (slot < 0 || vs == _shaders.end() || ps == _shaders.end() || vs->second.shader == nullptr ||
        ps->second.shader == nullptr)
        return false;
    const std::uint64_t stride = quill::vertexStride(r.decl);
    if ((std::uint64_t(r.firstVertex) + r.vertexCount) * stride > _bufferSize || r.vertexCount == 0)
        return false;
    e.batch->setVertexDeclaration(_declarations[slot]);
    e.shape->setVertexDeclaration(_declarations[slot]);
    e.batch->setPrimitiveType(r.primitiveType);
    e.batch->setStartVertex(r.firstVertex);
    e.batch->setVertexNumber(r.vertexCount);

    const quill::QlkMaterialState& m = r.material;
    jasper::resource::State* s = e.state;
    s->setCullMode(jasper::CullMode(m.cullMode < jasper::CullMode_Enum_Max ? m.cullMode : jasper::CullMode_None));
    s->setDepthTestEnable(m.depthTest != 0);
    s->setDepthWriteEnable(m.depthWrite != 0);
    s->setAlphaTestEnable(m.alphaTest != 0);
    s->setAlphaBlendEnable(m.alphaBlend != 0);
    s->setBlendSrc(jasper::BlendFactor(m.blendSrc));
    s->setBlendDst(jasper::BlendFactor(m.blendDst));
    s->setBlendOp(jasper::BlendOp(m.blendOp));
    s->setColorWriteMask(m.colourMask[0] != 0, m.colourMask[1] != 0, m.colourMask[2] != 0, m.colourMask[3] != 0);
    s->setStencilEnable(m.stencil.enable != 0);
    auto texture = _textures.find(m.texture);
    s->setTexture(0, m.texture != 0 && texture != _textures.end() ? texture->second : nullptr);

    jasper::scene::element::Material* material = e.shape->getMaterial();
    if (!e.shadersSet || e.vertexShader != m.vertexShader || e.pixelShader != m.pixelShader) {
        if (vs->second.format != nullptr)
            material->setVertexShaderFormat(vs->second.format);
        if (ps->second.format != nullptr)
            material->setPixelShaderFormat(ps->second.format);
        material->prepareCommands();
        material->setVertexShader(vs->second.shader, 0);
        material->setPixelShader(ps->second.shader, 0);
        e.vertexShader = m.vertexShader, e.pixelShader = m.pixelShader, e.shadersSet = true;
    }
    agate::Matrix34 world;
    std::memcpy(world.m, r.world, sizeof world.m);
    e.mesh->setWorldMatrix(world);
    return true;
}

std::uint32_t QuillMeshDraw::draw(quill::QlkGraphicsContext& context, const quill::PrimitiveRegister& primitives,
                                  SceneHandle* scene)
{
    std::uint32_t given = 0;
    const std::vector<std::uint8_t>& data = primitives.vertexData();
    // What does not fit this buffer is left out with the meshes that use it.
    std::uint32_t used = primitives.vertexOffset();
    used = std::min<std::uint32_t>({used, _bufferSize, std::uint32_t(data.size())});
    std::uint8_t* out = _vertexBuffer != nullptr && used > 0 ? _vertexBuffer->lock(0, used) : nullptr;
    if (out != nullptr) {
        std::memcpy(out, data.data(), used);
        for (const quill::QlkMeshRecord* r : context.drawList) {
            if (given >= _entries.size())
                break;
            // Billboards are particle shapes of the scene graph that this draw does not make.
            if (r == nullptr || r->particleFormat != 0 ||
                (std::uint64_t(r->firstVertex) + r->vertexCount) * quill::vertexStride(r->decl) > used)
                continue;
            Entry& e = _entries[given];
            if (!fill(e, *r))
                continue;
            if (scene != nullptr) {
                if (r->is2D)
                    scene->addShape(e.shape);
                else
                    scene->addMesh(e.mesh);
            }
            ++given;
        }
    }
    context.drawList.clear();
    context.layerLists.clear();
    return given;
}

} // namespace glb
