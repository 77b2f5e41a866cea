// The game's scene: a framework scene in the renderer's scene list, with the handles' defaults and the viewport rule.
#include "GameLib/SceneHandle.h"

#include "GameLib/CameraHandle.h"
#include "GameLib/LightHandle.h"
#include "GameLib/PostEffectManager.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "GameLib/TextureHandle.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/scene/element/LightEnv.h"

namespace glb {

namespace {

// A missing key, a value of the wrong type and an absent settings object all read as 0. Settings
// replaces out-of-range numbers while loading, so a "ScreenWidth" of 9000 arrives here as 1280.
std::uint32_t readU32(const char* key)
{
    const Settings* settings = getSettingsObject();
    return settings != nullptr ? settings->getU32(key) : 0;
}

} // namespace

std::uint32_t screenWidthSetting() { return readU32("ScreenWidth"); }
std::uint32_t screenHeightSetting() { return readU32("ScreenHeight"); }

SceneHandle::SceneHandle(std::uint32_t limit1, std::uint32_t limit2, std::uint32_t limit3, std::uint32_t limit4)
    : _scene(new zircon::cjasper::BasicScene(limit1, limit2, limit3, limit4))
{
    // With all three flags off, the colour, depth and stencil values are only placeholders until
    // configureClear() turns a clear on.
    _scene->setClearState(false, false, false, ore::Color32(0, 128, 128, 255), 1.0f, 0);
    _scene->setSortFlag(false);
    // The size is read once, here. The settings object has to be registered before a scene is
    // built, or the viewport is 0 by 0.
    _scene->setViewport(0, 0, screenWidthSetting(), screenHeightSetting());
}

SceneHandle::~SceneHandle()
{
    // Never registered, or the manager is gone: the removal is harmless either way.
    if (jasper::scene::SceneManager* manager = jasper::scene::SceneManager::getInstance())
        manager->removeScene(_scene);
    // Comes after the removal, so that the renderer's list no longer holds the scene when its
    // deletion is due.
    _scene->deleteLater();
}

void SceneHandle::addModel(jasper::scene::element::SceneTree* tree) { _scene->addSceneTree(tree); }
void SceneHandle::addMesh(jasper::scene::element::Mesh* mesh) { _scene->addMesh(mesh); }
void SceneHandle::addShape(jasper::scene::element::Shape* shape) { _scene->addShape(shape); }
void SceneHandle::addMeshShape(jasper::scene::element::Shape* shape) { _scene->addShapeWithMesh(shape); }

void SceneHandle::updateScreenMask()
{
    // Rebuilt from the base each time, so flags of an effect that has ended do not linger: base 1
    // with flags 4 gives 5, and 1 again once the flags are 0. A new base mask shows in getMask()
    // only after this call. Without a post-effect set for the current screen the base stands
    // alone.
    _mask = _baseMask;
    if (_followScreen == 0)
        return;
    if (const PostEffectManager* effects = getPostEffectManager(currentScreen()))
        _mask = _baseMask | effects->getFlags();
}

std::uint32_t SceneHandle::getExtension() { return 0; }

void SceneHandle::configureClear(bool clearColor, bool clearDepth, bool clearStencil, ore::Color32 color, float depth,
                                 std::uint32_t stencil)
{
    _scene->setClearState(clearColor, clearDepth, clearStencil, color, depth, stencil);
}

// The header repeats this number to avoid including the renderer's command class; a change on one
// side alone stops the build.
static_assert(SceneHandle::kOpeningCopies == jasper::command::RenderTargetCommand::kOpeningCopies);

void SceneHandle::setOpeningCopy(std::uint32_t slot, const TextureHandle* texture, std::int32_t x, std::int32_t y)
{
    // The texture is fetched from its handle now, at the call, not when the copy is made.
    _scene->getRenderTargetCommand().setOpeningCopy(slot, texture != nullptr ? texture->getTexture() : nullptr, x, y);
}

void SceneHandle::setViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    _scene->setViewport(x, y, width, height);
}

void SceneHandle::registerScene(std::int32_t priority)
{
    // Without a scene manager the call does nothing and is not repeated later, so the manager must
    // exist first.
    if (jasper::scene::SceneManager* manager = jasper::scene::SceneManager::getInstance())
        manager->addScene(priority, _scene);
}

void SceneHandle::setCamera(CameraHandle* camera)
{
    // The handle is kept for getCamera(), while the framework scene gets the camera fetched from
    // it at this moment. Null clears both.
    _camera = camera;
    _scene->setCamera(camera != nullptr ? camera->getCamera() : nullptr);
}

void SceneHandle::setLight(LightHandle* light)
{
    _light = light;
    zircon::scene::element::LightEnv* env = light != nullptr ? light->getLightEnv() : nullptr;
    // The framework scene draws with the environment's lights, copies its
    // scatter and shadow values before each draw and projects its meshes with
    // the environment's shadow and light-map cameras.
    _scene->setLightEnv(env);
}

// Looks the target up on the screen that is current at the call; a later change of screen does not
// move the scene. The viewport is overwritten on success, so a custom setViewport() has to follow
// this call.
void SceneHandle::setRenderTarget(std::int32_t index)
{
    std::uint32_t width = 0, height = 0;
    if (index < 0) {
        width = screenWidthSetting();
        height = screenHeightSetting();
    } else {
        const RenderTargetManager* targets = getRenderTargetManager(currentScreen());
        const RenderTargetManager::FrameBufferPair* pair =
            targets != nullptr ? targets->getFrameBuffers(std::uint32_t(index)) : nullptr;
        // Leaves before anything is set, so the scene keeps its previous frame buffer, viewport
        // and enabled state together.
        if (pair == nullptr || pair->getFrameBuffer() == nullptr)
            return;
        width = pair->getWidth();
        height = pair->getHeight();
        _scene->setFrameBuffer(pair->getFrameBuffer());
    }
    // A target of 512 by 256 gives the viewport 0, 0, 512, 256, covering it exactly.
    _scene->setViewport(0, 0, width, height);
    // TAG: HIDDEN_TARGET. The scene stays registered and takes its meshes; the renderer skips it.
    const RenderTargetManager* targets = index < 0 ? nullptr : getRenderTargetManager(currentScreen());
    // The set is null here only for a negative index, since a missing one has already returned
    // above. Going back to the screen therefore enables a scene that a hidden target had switched
    // off.
    _scene->getEnabled().set(targets == nullptr || targets->isShown(std::uint32_t(index)));
}

} // namespace glb
