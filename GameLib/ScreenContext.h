// The handle layer's view of the running screens: the current screen, each screen's render-target and post-effect sets, the settings object.
#pragma once

#include <cstdint>

namespace glb {

class PostEffectManager;
class RenderTargetManager;
class Settings;

// Screens 0 (main) and 1 (upper). The game framework owns the screen loop and
// forwards its current screen here; scene handles read the current screen's
// sets when they pick a render target or follow the post effects.
constexpr std::uint32_t kScreenCount = 2;

void setCurrentScreen(std::uint32_t screen);
std::uint32_t currentScreen();

// Null when the screen has none (or is not below kScreenCount). Setting a
// screen at or above kScreenCount does nothing. The sets stay owned by the caller.
void setRenderTargetManager(std::uint32_t screen, RenderTargetManager* manager);
RenderTargetManager* getRenderTargetManager(std::uint32_t screen);
void setPostEffectManager(std::uint32_t screen, PostEffectManager* manager);
PostEffectManager* getPostEffectManager(std::uint32_t screen);

// The process-wide settings object, registered by the start-up after loading
// it; null before that (look-ups then read as missing keys).
void setSettingsObject(const Settings* settings);
const Settings* getSettingsObject();

} // namespace glb
