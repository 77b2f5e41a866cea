// One screen's post-effect set-up: the switches, the effect flag word and the post-effect scene between two render targets.
#include "GameLib/PostEffectManager.h"

#include "GameLib/RenderTargetManager.h"
#include "GameLib/ScreenContext.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace glb {

namespace {

// The framework's post-effect scene with the values of its set-up that its
// passes read. It has no helper of its own: without a helper its output pass
// draws nothing, and the glare and depth-of-field passes are the framework's.
class GamePostEffectScene : public zircon::cjasper::PostEffectScene {
public:
    GamePostEffectScene(jasper::resource::FrameBuffer* source, std::uint32_t flags, bool glareA, bool glareB,
                        bool depthOfField, jasper::resource::FrameBuffer* destination)
        : PostEffectScene(nullptr, destination), source(source), flags(flags), glareA(glareA), glareB(glareB),
          depthOfField(depthOfField)
    {
        setGlareEnabled(glareA || glareB);
    }

    jasper::resource::FrameBuffer* source;
    std::uint32_t flags;
    bool glareA, glareB, depthOfField;
};

jasper::resource::FrameBuffer* currentTarget(std::uint32_t index)
{
    const RenderTargetManager* targets = getRenderTargetManager(currentScreen());
    const RenderTargetManager::FrameBufferPair* pair = targets != nullptr ? targets->getFrameBuffers(index) : nullptr;
    return pair != nullptr ? pair->getFrameBuffer() : nullptr;
}

} // namespace

PostEffectManager::PostEffectManager(std::uint32_t screen) : _screen(screen) {}

PostEffectManager::~PostEffectManager() { release(); }

bool PostEffectManager::initialize(const Config& config)
{
    _glareA = config.glareA;
    _glareB = config.glareB;
    _depthOfField = config.depthOfField;
    for (int i = 0; i < 4; ++i)
        _colorFilter[i] = config.colorFilter[i];
    _priority = config.priority;
    if (_depthOfField != 0)
        _flags |= kFlagDepthOfField;
    return true;
}

bool PostEffectManager::anySwitchOn() const
{
    return _glareA != 0 || _glareB != 0 || _depthOfField != 0 || _colorFilter[0] != 0 || _colorFilter[1] != 0 ||
           _colorFilter[2] != 0 || _colorFilter[3] != 0;
}

void PostEffectManager::create(std::uint32_t source, std::uint32_t destination)
{
    if (!anySwitchOn())
        return;
    release();
    jasper::resource::FrameBuffer* from = currentTarget(source);
    jasper::resource::FrameBuffer* to = currentTarget(destination);
    auto* scene = new GamePostEffectScene(from, _flags & kFlagScene, _glareA != 0, _glareB != 0, _depthOfField != 0, to);
    // Without it the scene has no buffers or pass shaders and its passes draw nothing.
    scene->initialize(from, (_flags & kFlagScene) != 0, _glareA != 0, _glareB != 0, _depthOfField != 0, to);
    // The scene starts every effect at its default resolution; an effect this
    // set-up leaves off stays off.
    if (_glareA == 0 && _glareB == 0)
        scene->getGlareResolution().set(zircon::cjasper::PostEffectScene::kGlareOff);
    if (_depthOfField == 0)
        scene->getDOFResolution().set(zircon::cjasper::PostEffectScene::kDOFOff);
    _scene = scene;
    if (jasper::scene::SceneManager* manager = jasper::scene::SceneManager::getInstance())
        manager->addScene(std::int32_t(_priority), scene);
    if (_glareA != 0 || _glareB != 0) {
        scene->getGlareResolution().set(zircon::cjasper::PostEffectScene::kGlare2);
        scene->setGlareThreshold(1.0f);
        scene->setGlareStrength(2.0f);
    }
    if (_depthOfField != 0) {
        scene->setDOFStrength(2.0f);
        scene->setDOFDistance(10.0f);
        scene->setDOFInsistence(1.0f);
        scene->getDOFResolution().set(zircon::cjasper::PostEffectScene::kDOF2);
    }
    if (_colorFilter[0] != 0 || _colorFilter[1] != 0 || _colorFilter[2] != 0 || _colorFilter[3] != 0) {
        // Colour, contrast and gamma by their switches; the last switch sharpens at quality 2.
        scene->setFilterMode(_colorFilter[0] != 0 ? 1 : 0, _colorFilter[1] != 0 ? 1 : 0, _colorFilter[2] != 0 ? 1 : 0,
                             _colorFilter[3] != 0 ? 2 : 0);
        scene->setColorFilter(agate::Vector3(0.0f, 0.0f, 0.0f)); // black
        scene->setFilterParamX(1.0f);
        scene->setFilterParamY(1.0f);
        scene->setSharpness(1.0f, 1.0f);
    }
}

void PostEffectManager::setGlareResolution(std::uint32_t resolution)
{
    if (_scene != nullptr)
        _scene->getGlareResolution().set(zircon::cjasper::PostEffectScene::GlareResolution(resolution));
}

bool PostEffectManager::release()
{
    if (_scene == nullptr)
        return true;
    if (jasper::scene::SceneManager* manager = jasper::scene::SceneManager::getInstance())
        manager->removeScene(_scene);
    _scene->deleteLater();
    _scene = nullptr;
    return true;
}

} // namespace glb
