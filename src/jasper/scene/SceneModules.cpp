// The model module: classification of added shapes, material and depth sorts, camera and light values, drawing the lists.
#include "jasper/scene/SceneModules.h"

#include <algorithm>
#include <cmath>

#include "basalt/CheckReport.h"
#include "jasper/command/ShaderCommand.h"
#include "jasper/scene/CoverSet.h"
#include "jasper/scene/DrawListSort.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/SceneTree.h"
#include "jasper/scene/element/Shape.h"
#include "math/Matrix44.h"

namespace jasper::scene {

namespace {

// Sorts a scene's shapes into opaque, punch-through and translucent lists, then draws those lists.
// The add methods pass shapes through classify into the update side of a two-sided buffer, while
// prepare, prepareForCamera, applyLights, draw and clear work on the draw side. prepare has to
// come before the camera and light steps, because it marks the meshes that need object space
// values and refreshes the inverse world matrices those steps read. A module built over another
// one writes into that module's storage, past the entries already there.
const char* const kSourcePath = "src/jasper/scene/SceneModules";
constexpr float kSmallestPositive = 1.1754944e-38f;

// Copies the twelve elements of the 3x4 matrix; the fourth row stays as the Matrix44 default
// constructor leaves it.
agate::Matrix44 toMatrix44(const agate::Matrix34& m)
{
    agate::Matrix44 r;
    for (int i = 0; i < 12; ++i)
        r.m[i] = m.m[i];
    return r;
}

// Uses only the 3x3 part, so the translation in the fourth column has no effect; applyLights needs
// this for directions, which have no position.
agate::Vector3 rotate(const agate::Matrix34& m, const agate::Vector3& v)
{
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

} // namespace

// One set of axes serves the whole program, and prepareForCamera overwrites it for each camera.
// Billboards must therefore be drawn before another camera is prepared, or they would turn to that
// other camera.
BillBoardCameraAxes& getBillBoardCameraAxes()
{
    static BillBoardCameraAxes axes;
    return axes;
}

SceneModelModule::SceneModelModule(std::uint32_t meshMax, std::uint32_t shapeMax, std::uint32_t punchMax,
                                   std::uint32_t transMax)
    : _MeshMaxNum(meshMax), _ShapeMaxNum(shapeMax), _PunchMaxNum(punchMax), _TransMaxNum(transMax),
      _sortFlag(new sync::CopySyncTemplateUnsafe<SortFlag>), _distanceSort(new sync::CopySyncTemplateUnsafe<bool>)
{
    _sortFlag->set(SortFlag{});
    _distanceSort->set(false);
    for (std::uint32_t i = 0; i < 2; ++i) {
        ModelBuffer& b = _buffer.get(i);
        _meshStorage[i].reset(new MeshEntry[meshMax]);
        _shapeStorage[i].reset(new ShapeEntry[shapeMax]);
        _punchStorage[i].reset(new ShapeEntry[punchMax]);
        _transStorage[i].reset(new ShapeEntry[transMax]);
        b.meshes.attach(_meshStorage[i].get(), meshMax);
        b.opaque.attach(_shapeStorage[i].get(), shapeMax);
        b.punch.attach(_punchStorage[i].get(), punchMax);
        b.translucent.attach(_transStorage[i].get(), transMax);
    }
    // One key per entry of the longest list, for every sort.
    const std::uint32_t keys = std::max({shapeMax, punchMax, transMax});
    _keys.resize(keys);
    _depthKeys.resize(keys);
    _layerKeys.resize(keys);
}

// Borrows raw pointers into the source's arrays, so the source has to outlive this module. The
// lists begin at the start of that storage with a count of zero; until continueSourceLists has
// moved them, an entry added here would overwrite the source's first one.
SceneModelModule::SceneModelModule(SceneModelModule& source)
    : _MeshMaxNum(source._MeshMaxNum), _ShapeMaxNum(source._ShapeMaxNum), _PunchMaxNum(source._PunchMaxNum),
      _TransMaxNum(source._TransMaxNum), _source(&source), _keys(source._keys.size()),
      _depthKeys(source._depthKeys.size()), _layerKeys(source._layerKeys.size()),
      _sortFlag(new sync::CopySyncTemplateUnsafe<SortFlag>), _distanceSort(new sync::CopySyncTemplateUnsafe<bool>)
{
    _sortFlag->set(source._sortFlag->getUpdate());
    _distanceSort->set(source._distanceSort->getUpdate());
    for (std::uint32_t i = 0; i < 2; ++i) {
        ModelBuffer& b = _buffer.get(i);
        ModelBuffer& s = source._buffer.get(i);
        b.meshes.attach(s.meshes.data(), s.meshes.room());
        b.opaque.attach(s.opaque.data(), s.opaque.room());
        b.punch.attach(s.punch.data(), s.punch.room());
        b.translucent.attach(s.translucent.data(), s.translucent.room());
    }
}

// Call this after the source has received its shapes and before this module receives any: attach
// sets the count to zero, and entries the source adds later would land on this module's.
void SceneModelModule::continueSourceLists()
{
    if (_source == nullptr) {
        ore::logFailedCheck("oreGfx", "no source module.", "_source", kSourcePath, __LINE__);
        return;
    }
    ModelBuffer& d = _buffer.getUpdate();
    ModelBuffer& s = _source->_buffer.getUpdate();
    auto follow = [](auto& to, auto& from) {
        // With room for 100 entries and 30 in use, this list starts at element 30 with room for
        // 70. Since from.data() is the source's own start, a chain of several modules works the
        // same way.
        const std::uint32_t used = std::uint32_t(from.size());
        to.attach(from.data() + used, from.room() - used);
    };
    follow(d.opaque, s.opaque);
    follow(d.punch, s.punch);
    follow(d.translucent, s.translucent);
    follow(d.meshes, s.meshes);
    d.lastMesh = nullptr;
    _MeshMaxNum = _source->_MeshMaxNum - std::uint32_t(s.meshes.size());
    _ShapeMaxNum = _source->_ShapeMaxNum - std::uint32_t(s.opaque.size());
    _PunchMaxNum = _source->_PunchMaxNum - std::uint32_t(s.punch.size());
    _TransMaxNum = _source->_TransMaxNum - std::uint32_t(s.translucent.size());
}

void SceneModelModule::dropCoveredShapes(CoverSet& covers)
{
    if (!drawsAsAdded())
        return;
    ModelBuffer& b = _buffer.getUpdate();
    // Drawn opaque, punch-through, translucent: walked the other way. A list left out of the draw
    // neither covers nor is covered.
    EntryList<ShapeEntry>* lists[] = {&b.translucent, &b.punch, &b.opaque};
    const std::uint32_t skipBits[] = {4, 2, 1};
    // Translucent entries are visited first because draw puts them last, so covers holds just what
    // is drawn after the shape being tested.
    for (int l = 0; l < 3; ++l) {
        if ((_skipMask & skipBits[l]) != 0)
            continue;
        EntryList<ShapeEntry>& list = *lists[l];
        bool dropped = false;
        for (std::size_t i = list.size(); i-- > 0;) {
            element::Shape* shape = list[i].shape;
            CoverClient* client = shape != nullptr ? shape->getCoverClient() : nullptr;
            if (client != nullptr && !client->dropCovered(shape->getCoverIndex(), covers)) {
                // The entry is only marked here, which keeps the indices of the backward walk
                // valid; removeIf then closes the gaps in one pass.
                list[i].shape = nullptr;
                dropped = true;
            }
        }
        if (dropped)
            list.removeIf([](const ShapeEntry& e) { return e.shape == nullptr; });
    }
}

bool SceneModelModule::hasShapes()
{
    const ModelBuffer& b = _buffer.getUpdate();
    return !b.opaque.empty() || !b.punch.empty() || !b.translucent.empty();
}

SceneModelModule::~SceneModelModule()
{
    _sortFlag->deleteLater();
    _distanceSort->deleteLater();
}

// With classification off, or for a shape without a material, the shape lands in the opaque list
// in the order added, even if it is blended. A null shape, or one that finds its list full, is
// dropped without a message.
void SceneModelModule::classify(ModelBuffer& b, element::Shape* shape, std::uint16_t meshIndex, std::uint8_t flag)
{
    if (shape == nullptr)
        return;
    element::Material* material = shape->getMaterial();
    if (!_sortFlag->getUpdate().classifyAndSort || material == nullptr) {
        if (b.opaque.size() < _ShapeMaxNum)
            b.opaque.push_back(ShapeEntry{shape, meshIndex, 0, flag});
        return;
    }
    if (material->isAlphaBlendEnable()) {
        if (b.translucent.size() >= _TransMaxNum)
            return;
        // A two-pass shape takes two neighbouring entries, kind 1 and then kind 2.
        // prepareForCamera depends on that adjacency when it derives the second key from the
        // first. With a single slot left, only the first pass is kept.
        const bool twoPass = shape->hasFlag(element::Shape::kFlagTwoPass);
        b.translucent.push_back(ShapeEntry{shape, meshIndex, std::uint8_t(twoPass ? 1 : 0), flag});
        if (twoPass && b.translucent.size() < _TransMaxNum)
            b.translucent.push_back(ShapeEntry{shape, meshIndex, 2, flag});
    } else if (material->isAlphaTestEnable()) {
        if (b.punch.size() < _PunchMaxNum)
            b.punch.push_back(ShapeEntry{shape, meshIndex, 0, flag});
    } else if (b.opaque.size() < _ShapeMaxNum) {
        b.opaque.push_back(ShapeEntry{shape, meshIndex, 0, flag});
    }
}

// The mesh entry goes in before its shapes, so that they can carry its index: shapes of the third
// mesh store 2. When the mesh list is full the whole mesh is left out, shapes included, and line
// is the number the log reports.
void SceneModelModule::addMeshShapes(ModelBuffer& b, element::Mesh* mesh, std::uint8_t flag, int line)
{
    if (mesh == nullptr)
        return;
    if (!(b.meshes.size() < _MeshMaxNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "num < _MeshMaxNum", kSourcePath, line);
        return;
    }
    b.meshes.push_back(MeshEntry{mesh, 0});
    const std::uint16_t index = std::uint16_t(b.meshes.size() - 1);
    for (std::uint32_t s = 0; s < mesh->getShapeNumber(); ++s)
        classify(b, mesh->getShape(s), index, flag);
}

void SceneModelModule::addMesh(element::Mesh* mesh, std::uint8_t flag)
{
    addMeshShapes(_buffer.getUpdate(), mesh, flag, 878);
}

void SceneModelModule::addSceneTree(element::SceneTree* tree, std::uint8_t flag)
{
    if (tree == nullptr)
        return;
    for (std::uint32_t i = 0; i < tree->getMeshNumber(); ++i)
        addMesh(tree->getMesh(i), flag);
}

// The index 65535 stands for no mesh entry. prepare skips it, so this shape does not cause its
// mesh's matrices or light values to be updated on the draw side.
void SceneModelModule::addShape(element::Shape* shape, std::uint8_t flag)
{
    classify(_buffer.getUpdate(), shape, 65535, flag);
}

void SceneModelModule::addShapeWithMesh(element::Shape* shape, std::uint8_t flag)
{
    if (shape == nullptr)
        return;
    ModelBuffer& b = _buffer.getUpdate();
    element::Mesh* mesh = shape->getMesh();
    // Runs of shapes from the same mesh share one entry: shapes of meshes A, A, B, A produce the
    // entries A, B, A.
    if (mesh != b.lastMesh) {
        b.lastMesh = mesh;
        if (mesh != nullptr) {
            if (b.meshes.size() < _MeshMaxNum)
                b.meshes.push_back(MeshEntry{mesh, 0});
            else
                ore::logFailedCheck("oreGfx", "out of range.", "num < _MeshMaxNum", kSourcePath, 936);
        }
    }
    classify(b, shape, std::uint16_t(b.meshes.empty() ? 65535 : b.meshes.size() - 1), flag);
}

// The mark remembers where this call's shapes begin, so sortLayer leaves earlier layers in place.
// Only the opaque list is marked because, with classification off, classify puts every shape
// there.
void SceneModelModule::addMeshAsLayer(element::Mesh* mesh, std::uint8_t flag)
{
    _layerMark = std::uint32_t(_buffer.getUpdate().opaque.size());
    addMesh(mesh, flag);
    sortLayer();
}

void SceneModelModule::addSceneTreeAsLayer(element::SceneTree* tree, std::uint8_t flag)
{
    _layerMark = std::uint32_t(_buffer.getUpdate().opaque.size());
    addSceneTree(tree, flag);
    sortLayer();
}

void SceneModelModule::sortLayer()
{
    if (_sortFlag->getUpdate().classifyAndSort)
        return;
    EntryList<ShapeEntry>& list = _buffer.getUpdate().opaque;
    const std::uint32_t count = std::uint32_t(list.size()) - _layerMark;
    if (count <= 1)
        return;
    // The list never holds more entries than there are keys.
    const std::uint32_t n = std::min(count, std::uint32_t(_layerKeys.size()));
    for (std::uint32_t i = 0; i < n; ++i) {
        element::Shape* shape = list[_layerMark + i].shape;
        element::Material* material = shape->getMaterial();
        // A blended shape's key is its centre's distance from the sort position along the layer
        // direction, 5 for a centre at z = 5 with the defaults. The others share the smallest
        // normal positive float, which puts them between the blended shapes in front of the sort
        // position and those at or behind it.
        _layerKeys[i] = material != nullptr && material->isAlphaBlendEnable()
                            ? (shape->getWorldCenter() - _sortPosition).dot(_layerDirection)
                            : kSmallestPositive;
    }
    sortByKeys(list.data() + _layerMark, _layerKeys.data(), n);
}

void SceneModelModule::setDepthSortFlag(bool on)
{
    SortFlag f = _sortFlag->getUpdate();
    f.depthSort = on;
    _sortFlag->set(f);
}

void SceneModelModule::setSortFlag(bool on)
{
    SortFlag f = _sortFlag->getUpdate();
    f.classifyAndSort = on;
    _sortFlag->set(f);
}

void SceneModelModule::setDistanceSort(bool on)
{
    _distanceSort->set(on);
}

void SceneModelModule::sortByMaterial(EntryList<ShapeEntry>& list)
{
    const std::uint32_t n = std::min(std::uint32_t(list.size()), std::uint32_t(_keys.size()));
    for (std::uint32_t i = 0; i < n; ++i) {
        element::Material* material = list[i].shape->getMaterial();
        _keys[i] = material != nullptr ? material->getSortKey() : 0;
    }
    sortByKeys(list.data(), _keys.data(), n);
}

void SceneModelModule::prepare()
{
    ModelBuffer& b = _buffer.getDraw();
    for (EntryList<ShapeEntry>* list : {&b.opaque, &b.punch, &b.translucent})
        for (const ShapeEntry& e : *list) {
            if (e.meshIndex >= b.meshes.size())
                continue;
            element::Material* material = e.shape->getMaterial();
            if (material != nullptr && material->usesSemanticParameters())
                b.meshes[e.meshIndex].needsObjectSpace = 1;
        }
    // Runs after all three lists have been scanned, so a mesh entry shared by many shapes gets its
    // inverse updated once, and unmarked entries are skipped.
    for (MeshEntry& m : b.meshes)
        if (m.needsObjectSpace != 0)
            m.mesh->getParameters().updateInverseWorld();
    if (_sortFlag->getDraw().classifyAndSort) {
        sortByMaterial(b.opaque);
        sortByMaterial(b.punch);
    }
}

void SceneModelModule::prepareForCamera(element::Camera* camera)
{
    if (camera == nullptr)
        return;
    ModelBuffer& b = _buffer.getDraw();
    const agate::Vector3 eye = *camera->getPosition().get();
    const agate::Matrix44& view = *camera->getView().get();
    const agate::Matrix44& projection = *camera->getProjection().get();
    BillBoardCameraAxes& axes = getBillBoardCameraAxes();
    axes.right = {view.m[0], view.m[1], view.m[2]};
    axes.up = {view.m[4], view.m[5], view.m[6]};
    axes.forward = {view.m[8], view.m[9], view.m[10]};
    agate::Matrix44 viewProjection;
    viewProjection.setMul(projection, view);

    for (MeshEntry& m : b.meshes) {
        parameters::MeshParameters& p = m.mesh->getParameters();
        agate::Matrix44 wvp;
        wvp.setMul(viewProjection, toMatrix44(*p.getWorldMatrix().get()));
        p.getWorldViewProjection().set(wvp);
        if (m.needsObjectSpace != 0 && p.usesCamera()) {
            agate::Vector3 local;
            // The eye is taken into the mesh's object space with the inverse that prepare
            // refreshed. Unmarked entries had no such refresh, so they are passed over.
            local.setTransform(p.getInverseWorld(), eye);
            p.getCameraPosition().set(local);
        }
    }

    const SortFlag& flags = _sortFlag->getDraw();
    if (!flags.depthSort || !flags.classifyAndSort)
        return;
    agate::Vector3 direction;
    camera->getViewDirection(&direction);
    const bool byDistance = _distanceSort->getDraw();
    const float eyeArray[3] = {eye.x, eye.y, eye.z};
    const float directionArray[3] = {direction.x, direction.y, direction.z};
    const std::uint32_t n = std::min(std::uint32_t(b.translucent.size()), std::uint32_t(_depthKeys.size()));
    float previousBase = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        element::Shape* shape = b.translucent[i].shape;
        const float radius = shape->getBoundingSphere()[3];
        // The second pass reuses the base of the entry before it. A base of 10 and a radius of 2
        // give keys 12 and 7.9999, so other shapes whose keys fall between are drawn between the
        // two passes; the small constant keeps the two keys apart when the radius is 0.
        if (b.translucent[i].kind == 2) {
            _depthKeys[i] = previousBase - radius - 0.0001f;
            continue;
        }
        const float base = (byDistance ? -shape->getDistance(eyeArray) : shape->getDepth(directionArray)) +
                           shape->getSortDistanceOffset();
        _depthKeys[i] = base + radius;
        previousBase = base;
    }
    sortByKeys(b.translucent.data(), _depthKeys.data(), n);
}

void SceneModelModule::applyLights(element::Lights* lights)
{
    if (lights == nullptr) {
        ore::logFailedCheck("oreGfx", "invalid argument.", "plights", "src/jasper/scene/parameters/MeshParameters",
                            176);
        return;
    }
    for (MeshEntry& m : _buffer.getDraw().meshes) {
        if (m.needsObjectSpace == 0)
            continue;
        parameters::MeshParameters& p = m.mesh->getParameters();
        const agate::Matrix34& inverse = p.getInverseWorld();
        const std::uint32_t positions = std::min<std::uint32_t>(lights->getPositionNum(), p.getPositionMax());
        for (std::uint32_t i = 0; i < positions; ++i) {
            // A light is written only when the mesh's mask has its bit: mask 5 selects lights 0
            // and 2. A light that is null here leaves the mesh's previous value in place.
            if ((p.getPositionMask() >> i & 1) == 0 || lights->getPosition(i) == nullptr)
                continue;
            agate::Vector3 local;
            local.setTransform(inverse, *lights->getPosition(i)->get());
            if (auto* value = p.getLocalLightPosition(i))
                value->set(local);
        }
        const std::uint32_t directions = std::min<std::uint32_t>(lights->getDirectionNum(), p.getDirectionMax());
        for (std::uint32_t i = 0; i < directions; ++i) {
            if ((p.getDirectionMask() >> i & 1) == 0 || lights->getDirection(i) == nullptr)
                continue;
            // Directions are rotated without translation, then normalised because a scaled world
            // matrix gives an inverse that changes their length.
            agate::Vector3 local = rotate(inverse, *lights->getDirection(i)->get());
            local.normalize();
            if (auto* value = p.getLocalLightDirection(i))
                value->set(local);
        }
    }
}

// marker is a reference shared by the three calls from draw, so the apply level is set only when
// the mesh changes, even across lists. A list over its limit is logged and still drawn in full.
void SceneModelModule::drawList(EntryList<ShapeEntry>& list, std::uint32_t max, const char* expression, int line,
                                element::Mesh*& marker, bool translucent)
{
    if (list.size() > max)
        ore::logFailedCheck("oreGfx", "out of range.", expression, kSourcePath, line);
    for (const ShapeEntry& e : list) {
        element::Mesh* mesh = e.shape->getMesh();
        if (mesh != marker) {
            command::setShaderApplyLevel(1);
            marker = mesh;
        }
        // Two-pass shapes draw the same geometry twice with opposite cull modes; entries of kind 0
        // leave the cull mode alone.
        if (translucent && e.kind != 0 && e.shape->getMaterial() != nullptr)
            e.shape->getMaterial()->setCullModeDirect(e.kind == 1 ? CullMode_CW : CullMode_CCW);
        e.shape->draw(e.flag);
    }
}

void SceneModelModule::draw()
{
    ModelBuffer& b = _buffer.getDraw();
    if (b.opaque.empty() && b.punch.empty() && b.translucent.empty())
        return;
    element::Mesh* marker = !b.opaque.empty()  ? b.opaque.front().shape->getMesh()
                            : !b.punch.empty() ? b.punch.front().shape->getMesh()
                                               : b.translucent.front().shape->getMesh();
    if ((_skipMask & 1) == 0)
        drawList(b.opaque, _ShapeMaxNum, "mb.Shape.Number <= _ShapeMaxNum", 651, marker, false);
    if ((_skipMask & 2) == 0)
        drawList(b.punch, _PunchMaxNum, "mb.Punch.Number <= _PunchMaxNum", 668, marker, false);
    if ((_skipMask & 4) == 0)
        drawList(b.translucent, _TransMaxNum, "mb.Trans.Number <= _TransMaxNum", 685, marker, true);
    command::setShaderApplyLevel(2);
}

// Only the counts go to zero; the storage stays attached and is filled again when this side comes
// round for updating.
void SceneModelModule::clear()
{
    ModelBuffer& b = _buffer.getDraw();
    b.meshes.clear();
    b.lastMesh = nullptr;
    b.opaque.clear();
    b.punch.clear();
    b.translucent.clear();
}

CameraEntry::CameraEntry() : camera(new element::Camera)
{
    camera->setPerspective(0.7853982f, 1.7777778f, camera->getNear(), camera->getFar());
    camera->setEye(agate::Vector3(0, 0, 20));
    camera->setTarget(agate::Vector3(0, 0, 0));
    camera->setUp(agate::Vector3(0, 1, 0));
    camera->updateView();
}

// The camera belongs to this entry and goes through deferred deletion, so its pointer must not be
// kept past the entry.
CameraEntry::~CameraEntry()
{
    camera->deleteLater();
}

} // namespace jasper::scene
