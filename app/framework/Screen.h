// The screens: enabled flags, the current screen, each screen's tables and the viewport of a bound scene.
#pragma once

#include <cstdint>
#include <optional>

namespace glb {
class SceneHandle;
}

namespace app {

class GameModeManager;
class GameSceneManager;
class GameObjectManager;
class GameEventManager;
class ModeBackupLink;

// Screen 0 is the main screen, 1 the upper screen.
inline constexpr std::uint32_t kScreenCount = 2;

void setScreenEnabled(std::uint32_t screen, bool flag);
bool isScreenEnabled(std::uint32_t screen);

// The screen every per-screen accessor uses; the handle layer follows it.
std::uint32_t currentScreen();
void setCurrentScreen(std::uint32_t screen);

// The four tables of one screen, made at start-up for each enabled screen;
// the mode manager is initialised with the backup link (which may be null).
// False when the screen id is out of range or the tables exist already.
bool createScreenManagers(std::uint32_t screen, ModeBackupLink* backup);
// Releases every mode, then the scenes, objects and events, and deletes the tables.
void destroyScreenManagers(std::uint32_t screen);

// The current screen's tables, null when that screen has none.
GameModeManager* modeManager();
GameSceneManager* sceneManager();
GameObjectManager* objectManager();
GameEventManager* eventManager();
GameModeManager* modeManagerOf(std::uint32_t screen);

struct Viewport {
    std::int32_t x, y, width, height;
    bool operator==(const Viewport&) const = default;
};

struct Extent {
    std::int32_t width, height;
};

// The viewport a scene takes after its render target is set: the target's
// own size for target >= 0; the upper screen's half of the back buffer when
// both screens are enabled, the current screen is not 0 and target < 0
// (beside the main screen for screenMode 0, below it otherwise); nothing
// (keep what the render target set) otherwise.
std::optional<Viewport> sceneViewport(std::int32_t target, Extent targetSize, Extent screenSize,
                                      std::int32_t screenMode);

// Points a scene at a render target of the current screen (below 0: the back
// buffer), then gives it the viewport above, from the settings "ScreenWidth",
// "ScreenHeight" and "ScreenMode". A null scene, or a target the current
// screen does not have, changes nothing.
void bindSceneToScreen(glb::SceneHandle* scene, std::int32_t target);

} // namespace app
