// The handle layer's view of the running screens: the current screen, each screen's render-target and post-effect sets, the settings object.
#include "GameLib/ScreenContext.h"

namespace glb {

namespace {

// What the program's start-up registers; plain data, so it needs no start-up
// order and leaves nothing to destroy at exit (the sets are the caller's).
struct ScreenContext {
    std::uint32_t current = 0;
    RenderTargetManager* renderTargets[kScreenCount] = {};
    PostEffectManager* postEffects[kScreenCount] = {};
    const Settings* settings = nullptr;
};

ScreenContext gContext;

ScreenContext& context() { return gContext; }

} // namespace

void setCurrentScreen(std::uint32_t screen) { context().current = screen; }

std::uint32_t currentScreen() { return context().current; }

void setRenderTargetManager(std::uint32_t screen, RenderTargetManager* manager)
{
    if (screen < kScreenCount)
        context().renderTargets[screen] = manager;
}

RenderTargetManager* getRenderTargetManager(std::uint32_t screen)
{
    return screen < kScreenCount ? context().renderTargets[screen] : nullptr;
}

void setPostEffectManager(std::uint32_t screen, PostEffectManager* manager)
{
    if (screen < kScreenCount)
        context().postEffects[screen] = manager;
}

PostEffectManager* getPostEffectManager(std::uint32_t screen)
{
    return screen < kScreenCount ? context().postEffects[screen] : nullptr;
}

void setSettingsObject(const Settings* settings) { context().settings = settings; }

const Settings* getSettingsObject() { return context().settings; }

} // namespace glb
