// Model module lists and flags; the draw-side steps that need meshes and shapes are filled in with them.
#include "jasper/scene/SceneModules.h"

#include "basalt/CheckReport.h"
#include "jasper/command/ShaderCommand.h"

namespace jasper::scene {

namespace {
const char* const kSourcePath = "src/jasper/scene/SceneModules";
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
        b.meshes.reserve(meshMax);
        b.opaque.reserve(shapeMax);
        b.punch.reserve(punchMax);
        b.translucent.reserve(transMax);
    }
}

SceneModelModule::~SceneModelModule()
{
    _sortFlag->deleteLater();
    _distanceSort->deleteLater();
}

void SceneModelModule::addMesh(element::Mesh* mesh, std::uint8_t /*flag*/)
{
    ModelBuffer& b = _buffer.getUpdate();
    if (!(b.meshes.size() < _MeshMaxNum)) {
        ore::logFailedCheck("oreGfx", "out of range.", "num < _MeshMaxNum", kSourcePath, 878);
        return;
    }
    b.meshes.push_back(MeshEntry{mesh, 0});
}

void SceneModelModule::addSceneTree(element::SceneTree* /*tree*/, std::uint8_t /*flag*/) {}

void SceneModelModule::addShape(element::Shape* shape, std::uint8_t flag)
{
    ModelBuffer& b = _buffer.getUpdate();
    if (b.opaque.size() < _ShapeMaxNum)
        b.opaque.push_back(ShapeEntry{shape, 65535, 0, flag});
}

void SceneModelModule::addShapeWithMesh(element::Shape* shape, std::uint8_t flag)
{
    ModelBuffer& b = _buffer.getUpdate();
    if (b.opaque.size() < _ShapeMaxNum)
        b.opaque.push_back(ShapeEntry{shape, std::uint16_t(b.meshes.empty() ? 65535 : b.meshes.size() - 1), 0, flag});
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

void SceneModelModule::setDistanceSort(bool on) { _distanceSort->set(on); }

void SceneModelModule::prepare() {}
void SceneModelModule::prepareForCamera(element::Camera* /*camera*/) {}
void SceneModelModule::applyLights(element::Lights* /*lights*/) {}

void SceneModelModule::draw() { command::setShaderApplyLevel(2); }

void SceneModelModule::clear()
{
    ModelBuffer& b = _buffer.getDraw();
    b.meshes.clear();
    b.lastMesh = nullptr;
    b.opaque.clear();
    b.punch.clear();
    b.translucent.clear();
}

} // namespace jasper::scene
