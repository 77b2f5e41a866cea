// The debug manipulator: a plain scene that clears nothing, drawn after everything else of its unit.
#include "zircon/util/DebugManipulator.h"

#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"

namespace zircon::util {

DebugManipulator::~DebugManipulator()
{
    if (_scene == nullptr)
        return;
    if (auto* list = jasper::scene::SceneManager::getInstance(); list != nullptr && _registered)
        list->removeScene(_scene);
    _scene->deleteLater();
    _scene = nullptr;
}

void DebugManipulator::setUp(scene::SceneUnit&)
{
    _scene = jasper::scene::BasicScene::create(1000, 3000, 500, 0);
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
}

void DebugManipulator::setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    if (_scene != nullptr && right > left && bottom > top)
        _scene->setViewport(left, top, right - left, bottom - top);
}

} // namespace zircon::util
