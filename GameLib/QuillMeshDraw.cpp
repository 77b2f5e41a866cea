// Turning the register's meshes into scene-graph meshes: its vertex buffer copied, its batches, states and shaders.
#include "GameLib/QuillMeshDraw.h"

#include <algorithm>
#include <cstring>

#include "GameLib/SceneHandle.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/BillBoardShape.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"
#include "quill_VML/graphics/PrimitiveRegister.h"

namespace glb {

namespace {
// Turns the records queued in a graphics context into scene-graph meshes, using pools of entries
// made once and refilled at each draw. draw copies the register's vertex bytes into one shared
// buffer, then offers each record the next free entry of the mesh or billboard pool. fill or
// fillBillBoard checks the record, and applyMaterial sets its state, shaders, texture and matrix.
// A record that fails a check is left out and the entry stays free for the next one. Both shaders
// of a record must be registered with setShader before draw, or the record is left out.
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
    // This count must match the addElement calls below. PNTC, with 4 elements, comes to 12 + 12 +
    // 8 + 4 = 36 bytes a vertex.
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

// Billboards do not use the vertex buffer, so they are set up first and remain usable when the
// buffer fails or bufferSize is 0. In that case _entries stays empty and plain meshes are left
// out.
QuillMeshDraw::QuillMeshDraw(std::uint32_t bufferSize, std::uint32_t meshCount, std::uint32_t billboardCount,
                             std::uint32_t particleCount)
    : _bufferSize(bufferSize)
{
    if (billboardCount > 0 && particleCount > 0) {
        // Pooled: every frame the billboards take their particles anew from one shared store.
        _particles = new jasper::scene::element::BBSharedBuffers(particleCount, true);
        _billboards.resize(billboardCount);
        for (Entry& e : _billboards) {
            e.billboard = new jasper::scene::element::BillBoardShape;
            e.billboard->setMaterial(new jasper::scene::element::Material);
            e.billboard->initializePooled(_particles);
            e.state = jasper::resource::State::create();
            e.state->setTextureNumber(1);
            e.billboard->getMaterial()->setState(e.state);
            e.mesh = new jasper::scene::element::Mesh;
            e.mesh->addShape(e.billboard);
        }
    }
    // Made before the early return below, because the destructor releases all three without a
    // check.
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
    // Each entry has a mesh of its own, since a mesh carries one world matrix and each record
    // brings its own. The declaration is provisional: fill sets the one the record needs.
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
    }
}

// Registered shaders and textures are not released here, so their owner must keep them alive for
// as long as draw may use them.
QuillMeshDraw::~QuillMeshDraw()
{
    for (Entry& e : _entries) {
        e.mesh->deleteLater();  // its shape goes with it
        e.batch->release();
        e.state->release();
    }
    for (Entry& e : _billboards) {
        e.mesh->deleteLater();
        e.state->release();
    }
    if (_particles != nullptr)
        _particles->deleteLater();
    if (_vertexBuffer != nullptr)
        _vertexBuffer->release();
    for (auto* d : _declarations)
        d->release();
}

// Entries remember shader numbers, not pointers. Without clearing shadersSet, an entry that last
// used number 7 would keep the old shader after 7 is registered again.
void QuillMeshDraw::setShader(std::uint32_t number, jasper::resource::Shader* shader,
                              jasper::resource::ShaderFormat* format)
{
    _shaders[number] = {shader, format};
    for (Entry& e : _entries)
        e.shadersSet = false;
    for (Entry& e : _billboards)
        e.shadersSet = false;
}

// Needs no reset of the entries, because applyMaterial looks the texture up for each record. It
// takes handle 0 as no texture, so one registered under 0 is not used.
void QuillMeshDraw::setTexture(std::uint32_t handle, jasper::resource::Texture* texture) { _textures[handle] = texture; }

// Serves both kinds of entry. The shader check comes first, so a record refused here leaves the
// entry's state and material untouched.
bool QuillMeshDraw::applyMaterial(Entry& e, jasper::scene::element::Material* material, const quill::QlkMeshRecord& r)
{
    auto vs = _shaders.find(r.material.vertexShader), ps = _shaders.find(r.material.pixelShader);
    if (vs == _shaders.end() || ps == _shaders.end() || vs->second.shader == nullptr || ps->second.shader == nullptr)
        return false;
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
    // Values outside the scene's enumerations are refused (and reported) by the state itself.
    s->setStencilEnable(m.stencil.enable != 0);
    if (m.stencil.enable != 0) {
        s->setStencilFunc(jasper::CmpFunc(m.stencil.function));
        s->setStencilRef(m.stencil.reference);
        s->setStencilMask(m.stencil.readMask);
        s->setStencilWriteMask(m.stencil.writeMask);
        s->setStencilPassOp(jasper::StencilOp(m.stencil.pass));
        s->setStencilFailOp(jasper::StencilOp(m.stencil.fail));
        s->setStencilZFailOp(jasper::StencilOp(m.stencil.depthFail));
    }
    // The context's extra switch is the scissor test, its four values the rectangle.
    s->setScissorEnable(m.extraSwitch != 0);
    if (m.extraSwitch != 0)
        s->setScissorRect(std::int32_t(m.extraValues[0]), std::int32_t(m.extraValues[1]),
                          std::int32_t(m.extraValues[2]), std::int32_t(m.extraValues[3]));
    auto texture = _textures.find(m.texture);
    // An unregistered handle gives a null texture instead of refusing the record, unlike a missing
    // shader. Setting null also clears the texture left by the record that used this entry before.
    s->setTexture(0, m.texture != 0 && texture != _textures.end() ? texture->second : nullptr);

    // Entries are handed out in drawing order, so a frame with the same meshes in the same order
    // finds its shaders already set and skips this. The formats go in before prepareCommands and
    // the shaders after it, the order the PrimitiveHandle constructor keeps too.
    if (!e.shadersSet || e.vertexShader != m.vertexShader || e.pixelShader != m.pixelShader) {
        if (vs->second.format != nullptr)
            material->setVertexShaderFormat(vs->second.format);
        if (ps->second.format != nullptr)
            material->setPixelShaderFormat(ps->second.format);
        material->prepareCommands();
        material->setVertexShader(vs->second.shader, 0);
        material->setPixelShader(ps->second.shader, 0);
        // What the mesh hands its shaders (camera, lights) follows from the shaders' formats.
        e.mesh->updateRequirements();
        e.vertexShader = m.vertexShader, e.pixelShader = m.pixelShader, e.shadersSet = true;
    }
    agate::Matrix34 world;
    std::memcpy(world.m, r.world, sizeof world.m);
    e.mesh->setWorldMatrix(world);
    return true;
}

bool QuillMeshDraw::fill(Entry& e, const quill::QlkMeshRecord& r)
{
    const int slot = declarationSlot(r.decl);
    if (slot < 0)
        return false;
    const std::uint64_t stride = quill::vertexStride(r.decl);
    // Computed in 64 bits, as a large firstVertex plus vertexCount could wrap in 32 bits and pass
    // the test. For PCT, firstVertex 100 and vertexCount 50 need 150 * 24 = 3600 bytes.
    if ((std::uint64_t(r.firstVertex) + r.vertexCount) * stride > _bufferSize || r.vertexCount == 0)
        return false;
    if (!applyMaterial(e, e.shape->getMaterial(), r))
        return false;
    e.batch->setVertexDeclaration(_declarations[slot]);
    e.shape->setVertexDeclaration(_declarations[slot]);
    e.batch->setPrimitiveType(r.primitiveType);
    e.batch->setStartVertex(r.firstVertex);
    e.batch->setVertexNumber(r.vertexCount);
    return true;
}

bool QuillMeshDraw::fillBillBoard(Entry& e, const quill::QlkMeshRecord& r)
{
    jasper::scene::element::BillBoardShape* b = e.billboard;
    if (r.particleFormat != jasper::scene::element::BBVertexFormat_PCT &&
        r.particleFormat != jasper::scene::element::BBVertexFormat_PCNT)
        return false;
    if (!applyMaterial(e, b->getMaterial(), r))
        return false;
    b->setFormat(r.particleFormat);
    // Under a matrix of their own the quads still face the camera: their axes go into the mesh's space.
    b->setObjectSpaceAxes(r.worldMatrixSet);
    b->beginUpdate();
    // Whole groups of a leader and its clones, as many as the host wrote and the frame's
    // particles still hold.
    const std::uint64_t group = std::uint64_t(r.counts[1]) + 1;
    const std::uint64_t room = std::min<std::uint64_t>(r.particles.size(), b->getMaxNum());
    // Rounds down so that no leader loses part of its clones. With counts[0] 10, counts[1] 2 and
    // room 8, group is 3 and 8 / 3 * 3 gives 6 particles. group is at least 1, so the division is
    // never by zero.
    const std::uint32_t count = std::uint32_t(std::min<std::uint64_t>(r.counts[0], room) / group * group);
    for (std::uint32_t i = 0; i < count; ++i) {
        const quill::QlkParticle& p = r.particles[i];
        b->setBillBoard(i, agate::Vector3(p.position[0], p.position[1], p.position[2]), p.width, p.height, p.uv[0],
                        p.uv[1], p.uv[2], p.uv[3], 0.0f, 0);
        b->setColor(i, p.color);
    }
    b->setCount(count, count > 0 ? r.counts[1] : 0);
    // An empty billboard is reported as not filled, so draw keeps the entry for the next billboard
    // record.
    return count > 0;
}

// Returns how many records were filled, and counts them even when scene is null. Records beyond a
// pool's size are left out; the rest keep their drawing order.
std::uint32_t QuillMeshDraw::draw(quill::QlkGraphicsContext& context, const quill::PrimitiveRegister& primitives,
                                  SceneHandle* scene)
{
    std::uint32_t given = 0, meshes = 0, billboards = 0;
    const std::vector<std::uint8_t>& data = primitives.vertexData();
    // What does not fit this buffer is left out with the meshes that use it.
    std::uint32_t used = primitives.vertexOffset();
    // The smallest of the three bounds both the read and the write of the copy: offset 5000,
    // buffer 4096 and data 8192 give 4096.
    used = std::min<std::uint32_t>({used, _bufferSize, std::uint32_t(data.size())});
    std::uint8_t* out = _vertexBuffer != nullptr && used > 0 ? _vertexBuffer->lock(0, used) : nullptr;
    if (out != nullptr)
        std::memcpy(out, data.data(), used);
    // Once per draw, before any billboard takes its particles from the shared store.
    if (_particles != nullptr)
        _particles->resetUsed();
    for (const quill::QlkMeshRecord* r : context.drawList) {
        if (r == nullptr)
            continue;
        Entry* e = nullptr;
        if (r->particleFormat != 0) {
            if (billboards < _billboards.size() && fillBillBoard(_billboards[billboards], *r))
                e = &_billboards[billboards++];
        } else if (out != nullptr && meshes < _entries.size() &&
                   (std::uint64_t(r->firstVertex) + r->vertexCount) * quill::vertexStride(r->decl) <= used &&
                   fill(_entries[meshes], *r)) {
            // The index moves on only after success. The test against used is at least as strict
            // as the one in fill, because used never exceeds _bufferSize and bytes past it were
            // not copied in this draw.
            e = &_entries[meshes++];
        }
        if (e == nullptr)
            continue;
        if (scene != nullptr) {
            if (r->is2D)
                scene->addShape(e->shape);
            else
                scene->addMesh(e->mesh);
        }
        ++given;
    }
    // Emptied even of records that were left out, so nothing carries over, and another draw gives
    // nothing until the context is filled again.
    context.drawList.clear();
    context.layerLists.clear();
    return given;
}

} // namespace glb
