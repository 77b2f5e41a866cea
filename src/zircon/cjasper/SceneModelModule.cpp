// The framework model module: registration with pass values, projector matrices, drawing with local materials.
#include "zircon/cjasper/SceneModelModule.h"

#include <algorithm>

#include "basalt/CheckReport.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"
#include "math/Matrix44.h"
#include "zircon/cjasper/FrameworkElements.h"

namespace zircon::cjasper {

namespace {

// Collects meshes with a pass value kept beside each mesh entry, then gives framework meshes their
// projector matrices and draws the shape lists, using local materials where they apply. The add
// calls work on the update buffers, while prepare, drawLists and clearDrawLists work on the draw
// buffers. Mesh entries and pass values sit in separate buffers joined only by index, so whatever
// adds or clears one has to keep the other in step. The factory at the end builds modules from
// settings that must be in place beforehand.
const char* const kSourcePath = "src/zircon/cjasper/SceneModelModule";

agate::Matrix44 fromRows(const float* m)
{
    agate::Matrix44 r;
    std::copy(m, m + 16, r.m);
    return r;
}

bool isFrameworkShape(jasper::scene::element::Shape* shape) { return getShapeExpansion(shape) != nullptr; }

} // namespace

SceneModelModule::SceneModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                                   std::uint32_t transMax, std::uint32_t texelWidth, std::uint32_t texelHeight,
                                   bool passMode)
    : jasper::scene::SceneModelModule(meshMax, shapeMax, punchMax, transMax), _passMode(passMode)
{
    // Without pass mode the capacity stays 0, which makes recordPassValue return at once.
    // _passStorage owns the two arrays; the pass buffers only point into them.
    if (_passMode) {
        for (unsigned i = 0; i < 2; ++i) {
            _passStorage[i].reset(new std::uint32_t[meshMax]);
            std::fill(_passStorage[i].get(), _passStorage[i].get() + meshMax, kNoPassValue);
            _passBuffer.get(i).values = _passStorage[i].get();
        }
        _passCapacity = meshMax;
    }
    // A texel size of 0 (scenes without a shadow map) leaves the half-texel offset out.
    const float halfX = texelWidth != 0 ? 0.5f / float(texelWidth) : 0.0f;
    const float halfY = texelHeight != 0 ? 0.5f / float(texelHeight) : 0.0f;
    // Turns clip space into texture space: x from -1..1 to 0..1, and y likewise but flipped, so y
    // = 1 lands at 0. The offsets sit in the last column and are therefore scaled by w, which
    // keeps them right after the divide. A width of 1024 adds 0.5 / 1024, about 0.00049, to x.
    const float bias[16] = {0.5f, 0, 0, 0.5f + halfX, 0, -0.5f, 0, 0.5f + halfY, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(std::begin(bias), std::end(bias), _textureBias);
}

SceneModelModule::~SceneModelModule() = default;

// The caller passes the mesh count taken before the base add, which is also the index of the new
// entry if one was accepted. With meshesBefore 3 and two values stored, slot 2 is filled with
// kNoPassValue and the new value goes to slot 3.
void SceneModelModule::recordPassValue(std::uint32_t meshesBefore, std::uint32_t passValue)
{
    const jasper::scene::SceneModelModule::ModelBuffer& b = getUpdateBuffer();
    if (_passCapacity == 0 || b.meshes.size() <= meshesBefore)
        return; // no pass mode, or the mesh list was full and nothing was added
    jasper::scene::element::Mesh* mesh = b.meshes[meshesBefore].mesh;
    PassBuffer& passes = _passBuffer.getUpdate();
    // Values stay beside their mesh entries; entries added past the module
    // (by the base registration) read as having none.
    while (passes.count < meshesBefore && passes.count < _passCapacity)
        passes.values[passes.count++] = kNoPassValue;
    // The value is dropped but the mesh stays listed; drawLists finds its index beyond the count
    // and draws it the ordinary way.
    if (passes.count >= _passCapacity) {
        ore::logFailedCheck("oreGfx", "out of range.", "num < _PassMaxNum", kSourcePath, __LINE__);
        return;
    }
    // Only the mesh's first shape decides whether the value is kept for the whole mesh.
    const bool framework = mesh != nullptr && isFrameworkShape(mesh->getShape(0));
    passes.values[passes.count++] = framework ? passValue : kNoPassValue;
}

void SceneModelModule::addModel(jasper::scene::element::SceneTree* model, std::uint32_t passValue)
{
    if (model == nullptr)
        return;
    for (std::uint32_t i = 0; i < model->getMeshNumber(); ++i)
        addMesh(model->getMesh(i), passValue);
}

void SceneModelModule::addMesh(jasper::scene::element::Mesh* mesh, std::uint32_t passValue)
{
    // Must be read before the base call, because recordPassValue compares it with the new size to
    // see whether the mesh was taken.
    const auto before = std::uint32_t(getUpdateBuffer().meshes.size());
    jasper::scene::SceneModelModule::addMesh(mesh, 0);
    recordPassValue(before, passValue);
}

void SceneModelModule::addSingleShape(jasper::scene::element::Shape* shape, std::uint32_t passValue)
{
    const auto before = std::uint32_t(getUpdateBuffer().meshes.size());
    addShapeWithMesh(shape, 0);
    recordPassValue(before, passValue);
}

void SceneModelModule::addShape(jasper::scene::element::Shape* shape)
{
    // No pass value is recorded here; should a mesh entry appear anyway, the next recordPassValue
    // fills its slot with kNoPassValue.
    jasper::scene::SceneModelModule::addShape(shape, 0);
}

void SceneModelModule::prepare()
{
    if (_shadowCamera != nullptr || _lightMapCamera != nullptr) {
        agate::Matrix44 shadow, lightMap;
        if (_shadowCamera != nullptr) {
            agate::Matrix44 viewProjection;
            // Matrices apply right to left, so the view acts before the projection, and the
            // texture bias below acts last.
            viewProjection.setMul(*_shadowCamera->getProjection().get(), *_shadowCamera->getView().get());
            shadow.setMul(fromRows(_textureBias), viewProjection);
        }
        if (_lightMapCamera != nullptr)
            lightMap.setMul(*_lightMapCamera->getProjection().get(), *_lightMapCamera->getView().get());
        for (const MeshEntry& entry : getDrawBuffer().meshes) {
            // The cast below is valid only for framework meshes, so others are passed over and get
            // no projector matrices.
            if (!isFrameworkMesh(entry.mesh))
                continue;
            auto* mesh = static_cast<Mesh*>(entry.mesh);
            agate::Matrix44 world;
            const agate::Matrix34& w = *mesh->getWorldMatrix().get();
            // Widens the 3x4 world matrix with a last row of 0, 0, 0, 1 so that it can be
            // multiplied as a 4x4. The products then take mesh-local points straight to the
            // projector's space.
            std::copy(w.m, w.m + 12, world.m);
            world.m[12] = world.m[13] = world.m[14] = 0;
            world.m[15] = 1;
            agate::Matrix44 product;
            if (_shadowCamera != nullptr)
                mesh->setShadowMatrix(product.setMul(shadow, world).m);
            if (_lightMapCamera != nullptr)
                mesh->setLightMapMatrix(product.setMul(lightMap, world).m);
        }
    }
    jasper::scene::SceneModelModule::prepare();
}

void SceneModelModule::drawLists(std::int32_t pass)
{
    const ModelBuffer& b = getDrawBuffer();
    if (b.opaque.empty() && b.punch.empty() && b.translucent.empty())
        return;
    const PassBuffer& passes = _passBuffer.getDraw();
    // Starts at the first listed mesh, so the apply level is set only on a change of mesh: shapes
    // of meshes A, A, B set it once, before B.
    jasper::scene::element::Mesh* lastMesh = !b.opaque.empty() ? b.opaque[0].shape->getMesh()
                                              : !b.punch.empty() ? b.punch[0].shape->getMesh()
                                                                 : b.translucent[0].shape->getMesh();
    // The sorts reorder entries, so a pass value is found by the entry's own
    // mesh index, and a local material is bound before the shape draws.
    auto drawList = [&](const jasper::scene::EntryList<ShapeEntry>& list, std::uint32_t max, const char* expression,
                        int line) {
        // An overlong list is only reported; it is still drawn to its end.
        if (list.size() > max)
            ore::logFailedCheck("oreGfx", "out of range.", expression, kSourcePath, line);
        for (const ShapeEntry& e : list) {
            jasper::scene::element::Mesh* mesh = e.shape->getMesh();
            if (mesh != lastMesh) {
                lastMesh = mesh;
                jasper::command::setShaderApplyLevel(1);
            }
            // A pass of -1 means no particular pass, so local materials are left out and the cast
            // to unsigned below is never reached with it.
            ShapeExpansion* expansion = _passMode && pass != -1 ? getShapeExpansion(e.shape) : nullptr;
            // When drawWithLocalMaterial returns false, the shape falls through to the ordinary
            // draw, so it is not lost.
            if (expansion != nullptr && e.meshIndex < passes.count && passes.values[e.meshIndex] != kNoPassValue &&
                expansion->drawWithLocalMaterial(e.shape, std::uint32_t(pass), passes.values[e.meshIndex]))
                continue;
            std::uint8_t flag = e.flag;
            e.shape->draw(flag);
        }
    };
    // Bit 1 skips the opaque list, 2 the punch list and 4 the translucent list; a mask of 5 draws
    // the punch list alone.
    const std::uint32_t skip = getSkipMask();
    if ((skip & 1) == 0)
        drawList(b.opaque, getShapeMax(), "mb.Shape.Number <= _ShapeMaxNum", __LINE__);
    if ((skip & 2) == 0)
        drawList(b.punch, getPunchMax(), "mb.Punch.Number <= _PunchMaxNum", __LINE__);
    if ((skip & 4) == 0)
        drawList(b.translucent, getTransMax(), "mb.Trans.Number <= _TransMaxNum", __LINE__);
    jasper::command::setShaderApplyLevel(2);
}

void SceneModelModule::clearDrawLists()
{
    clear();
    // Resetting the count is enough, since values at or past it are not read. It has to go with
    // the mesh list, or old values would be matched to new meshes.
    _passBuffer.getDraw().count = 0;
}

ModuleFactory& ModuleFactory::getInstance()
{
    // One instance is shared by all callers, so texel sizes and pass mode persist from one scene
    // to the next until set again.
    static ModuleFactory factory;
    return factory;
}

jasper::scene::SceneModelModule* ModuleFactory::createModelModule(std::uint32_t meshMax, std::uint32_t shapeMax,
                                                                  std::uint32_t punchMax, std::uint32_t transMax)
{
    // The settings are copied into the module here; changing them later affects only modules built
    // afterwards.
    return new SceneModelModule(meshMax, shapeMax, punchMax, transMax, _texelWidth, _texelHeight, _passMode);
}

} // namespace zircon::cjasper
