// The debug manipulator: a plain scene that clears nothing, drawn after everything else of its unit.
#include "zircon/util/DebugManipulator.h"

#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"
#include "zircon/debug/DebugPrimitiveSet.h"
#include "zircon/util/RequestList.h"
#include "zircon/util/Visitor.h"

namespace zircon::util {

namespace {
// One request per shape: the three 3D buffers' meshes, one shape each.
constexpr std::uint32_t kRequestCapacity = 3;
} // namespace

DebugManipulator::DebugManipulator(const scene::SceneUnit::InitParam& param) : _param(param) {}

DebugManipulator::~DebugManipulator()
{
    _primitives.reset();
    if (_scene == nullptr)
        return;
    if (auto* list = jasper::scene::SceneManager::getInstance(); list != nullptr && _registered)
        list->removeScene(_scene);
    _scene->deleteLater();
    _scene = nullptr;
}

void DebugManipulator::setUp(scene::SceneUnit& unit)
{
    _scene = jasper::scene::BasicScene::create(1000, 3000, 500, 0);
    // The unit's debug limits: character width and height, text, 2D lines and triangles, 3D lines and
    // triangles; the unit itself takes both the 3D and the 2D meshes.
    const std::uint32_t* limits = _param.debugLimits;
    _requests = std::make_unique<RequestList>(kRequestCapacity);
    debug::DebugPrimitiveSet::InitParam set;
    set.setUnits(&unit, _requests.get(), &unit);
    set.setCharacterSize(limits[0], limits[1]);
    set.setTextCapacity(limits[2]);
    set.setLines2D(limits[3]);
    set.setTriangles2D(limits[4]);
    set.setLines3D(limits[5]);
    set.setTriangles3D(limits[6]);
    _primitives = std::make_unique<debug::DebugPrimitiveSet>(set);
}

void DebugManipulator::initialize(scene::SceneUnit&)
{
    Manager* manager = Manager::getInstance();
    jasper::resource::FrameBuffer* target = _param.frameBufferObject;
    if (target == nullptr && manager != nullptr && !_param.frameBufferName.empty())
        target = manager->findFrameBuffer(_param.frameBufferName.c_str());
    if (_scene == nullptr)
        return;
    _scene->setSortFlag(_param.sortFlag);
    _scene->setClearState(false, false, false, ore::Color32{0, 0, 0, 0}, 1.0f, 0);
    _scene->setFrameBuffer(target);
    if (auto* list = jasper::scene::SceneManager::getInstance()) {
        list->addScene(static_cast<std::int32_t>(_param.drawOrder) + kPriorityOffset, _scene);
        _registered = true;
    }
    setViewport(_param.viewportRect[0], _param.viewportRect[1], _param.viewportRect[2], _param.viewportRect[3]);
    _words[0] = _param.debugPosition[0];
    _words[1] = _param.debugPosition[1];
}

void DebugManipulator::update(scene::SceneUnit& unit)
{
    if (unit.isEnabled())
        ++_enabledSteps;
    else
        ++_disabledSteps;
    if (_primitives == nullptr)
        return;
    // What debug code queued this frame is drawn only while the unit and the framework's debug drawing are on;
    // otherwise it is dropped, so that nothing waits over into a later frame.
    const Manager* manager = Manager::getInstance();
    if (unit.isEnabled() && manager != nullptr && manager->getDebugManipulatorsEnabled()) {
        _primitives->flushToUnits();
        UpdateVisitor().visitRequests(unit, *_requests);
    } else {
        _primitives->discard();
    }
}

void DebugManipulator::setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    if (_scene != nullptr && right > left && bottom > top)
        _scene->setViewport(left, top, right - left, bottom - top);
}

} // namespace zircon::util
