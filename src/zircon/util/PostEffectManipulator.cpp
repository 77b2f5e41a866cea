// The post-effect manipulator: its scene comes with a unit that draws into its own frame buffer.
#include "zircon/util/PostEffectManipulator.h"

#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"
#include "zircon/util/ManipulatorDelegates_c.h"

namespace zircon::util {

namespace {

const DelegateSlot kEffectDelegates[] = {
    {resource::format::kKindPSEffect, &callHook<PostEffectManipulator, &PostEffectManipulator::onEffectParameters>},
    {resource::format::kKindVS2D, &callHook<PostEffectManipulator, &PostEffectManipulator::onVS2DParameters>},
    {resource::format::kKindPS2D, &callHook<PostEffectManipulator, &PostEffectManipulator::onPS2DParameters>},
};

resource::ShaderManager* effectShaderManager()
{
    Manager* manager = Manager::getInstance();
    return manager != nullptr ? manager->getShaderManager() : nullptr;
}

} // namespace

void PostEffectManipulator::setEnabled(bool on)
{
    if (_scene != nullptr)
        _scene->getEnabled().set(on);
    ManipulatorInterface::setEnabled(on);
}

PostEffectManipulator::~PostEffectManipulator()
{
    if (resource::ShaderManager* shaders = effectShaderManager(); shaders != nullptr && _delegatesAdded)
        removeDelegates(*shaders, kEffectDelegates, this);
    if (_scene == nullptr)
        return;
    if (auto* list = jasper::scene::SceneManager::getInstance(); list != nullptr && _registered)
        list->removeScene(_scene);
    _scene->deleteLater();
    _scene = nullptr;
}

void PostEffectManipulator::setUp(scene::SceneUnit&)
{
    if (resource::ShaderManager* shaders = effectShaderManager(); shaders != nullptr && !_delegatesAdded) {
        addDelegates(*shaders, kEffectDelegates, this);
        _delegatesAdded = true;
    }
    if (_param.externalFrameBuffer)
        return;
    _scene = new cjasper::PostEffectScene(nullptr, nullptr);
}

void PostEffectManipulator::initialize(scene::SceneUnit& unit)
{
    Manager* manager = Manager::getInstance();
    jasper::resource::FrameBuffer* target = _param.frameBufferObject;
    if (target == nullptr && manager != nullptr && !_param.frameBufferName.empty())
        target = manager->findFrameBuffer(_param.frameBufferName.c_str());
    if (_scene == nullptr || target == nullptr)
        return;
    // The pass reads what the unit drew (its own frame buffer, or the target itself when the two share one)
    // and writes the target. Bit 0 of the unit's state is its semi-HDR output; the post-effect target flag
    // asks for HDR intermediate buffers (the bright pass then reads HDR); glare and depth of field get their
    // buffers only when the unit's post effect is on.
    jasper::resource::FrameBuffer* source =
        _param.sharedFrameBuffer || unit.getFrameBuffer() == nullptr ? target : unit.getFrameBuffer();
    const bool semiHdr = (unit.getStateFlags() & 1u) != 0;
    const bool effects = _param.postEffectOn;
    _scene->initialize(source, semiHdr, _param.postEffectTarget, effects, effects, target);
    setViewport(_param.postEffectRect[0], _param.postEffectRect[1], _param.postEffectRect[2], _param.postEffectRect[3]);
    if (auto* list = jasper::scene::SceneManager::getInstance()) {
        list->addScene(static_cast<std::int32_t>(_param.drawOrder) + kPriorityOffset, _scene);
        _registered = true;
    }
}

void PostEffectManipulator::setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right,
                                        std::uint32_t bottom)
{
    if (_scene != nullptr && right > left && bottom > top)
        _scene->setOutputRect(left, top, right, bottom);
}

} // namespace zircon::util
