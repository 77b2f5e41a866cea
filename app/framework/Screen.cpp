// Screen state: enabled flags, current screen and the per-screen tables.
#include "framework/Screen.h"

#include "framework/GameEventManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"

#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"

namespace app {

namespace {

// Keeps each screen's enabled flag and its four managers in one static object, with a
// current-screen number that picks which screen the accessors answer for. createScreenManagers
// fills a screen's table, destroyScreenManagers empties it, and outside that span the accessors
// return null. bindSceneToScreen gathers sizes and settings and hands them to sceneViewport, which
// decides the rectangle from them and from the enabled flags and current screen.
struct ScreenTables {
    GameModeManager* modes = nullptr;
    GameSceneManager* scenes = nullptr;
    GameObjectManager* objects = nullptr;
    GameEventManager* events = nullptr;
};

// The screens named by the game layer; plain data, so it needs no start-up
// order and leaves nothing to destroy at exit.
struct Screens {
    bool enabled[kScreenCount] = {};
    std::uint32_t current = 0;
    ScreenTables tables[kScreenCount];
};

Screens gScreens;

ScreenTables* tablesOf(std::uint32_t screen) { return screen < kScreenCount ? &gScreens.tables[screen] : nullptr; }

} // namespace

void setScreenEnabled(std::uint32_t screen, bool flag)
{
    if (screen < kScreenCount)
        gScreens.enabled[screen] = flag;
}

bool isScreenEnabled(std::uint32_t screen) { return screen < kScreenCount && gScreens.enabled[screen]; }

std::uint32_t currentScreen() { return gScreens.current; }

void setCurrentScreen(std::uint32_t screen)
{
    // The number is stored unchecked. With one past the last screen, tablesOf gives null and so do
    // the manager accessors.
    gScreens.current = screen;
    glb::setCurrentScreen(screen);
}

bool createScreenManagers(std::uint32_t screen, ModeBackupLink* backup)
{
    ScreenTables* tables = tablesOf(screen);
    // The modes pointer stands for the whole set: a screen counts as created once it is set.
    if (!tables || tables->modes)
        return false;
    tables->objects = new GameObjectManager(screen);
    tables->scenes = new GameSceneManager(screen);
    tables->events = new GameEventManager(screen);
    tables->modes = new GameModeManager(screen, backup);
    // A failed init also returns false but leaves all four managers in place, so another create is
    // refused until destroyScreenManagers has run.
    return tables->modes->init();
}

void destroyScreenManagers(std::uint32_t screen)
{
    ScreenTables* tables = tablesOf(screen);
    if (!tables || !tables->modes)
        return;
    // Modes release their scenes and scenes their objects by name, so each
    // goes while the tables it releases from still exist. The modes run on
    // the screen they belong to.
    const std::uint32_t saved = gScreens.current;
    setCurrentScreen(screen);
    tables->modes->releaseAll();
    tables->scenes->releaseAll();
    tables->objects->releaseAll();
    tables->events->releaseAll();
    // Deletion starts only after all four have released, because a release may still look things
    // up in another table.
    delete tables->modes;
    delete tables->scenes;
    delete tables->objects;
    delete tables->events;
    *tables = ScreenTables{};
    setCurrentScreen(saved);
}

GameModeManager* modeManager() { return modeManagerOf(gScreens.current); }

GameSceneManager* sceneManager()
{
    ScreenTables* tables = tablesOf(gScreens.current);
    return tables ? tables->scenes : nullptr;
}

GameObjectManager* objectManager()
{
    ScreenTables* tables = tablesOf(gScreens.current);
    return tables ? tables->objects : nullptr;
}

GameEventManager* eventManager()
{
    ScreenTables* tables = tablesOf(gScreens.current);
    return tables ? tables->events : nullptr;
}

GameModeManager* modeManagerOf(std::uint32_t screen)
{
    ScreenTables* tables = tablesOf(screen);
    return tables ? tables->modes : nullptr;
}

std::optional<Viewport> sceneViewport(std::int32_t target, Extent targetSize, Extent screenSize,
                                      std::int32_t screenMode)
{
    if (target >= 0)
        return Viewport{0, 0, targetSize.width, targetSize.height};
    // With a 1280 by 720 screen, mode 0 gives x 1280, y 0 and any other mode gives x 0, y 720,
    // both 1280 by 720.
    if (isScreenEnabled(0) && isScreenEnabled(1) && gScreens.current != 0) {
        if (screenMode == 0)
            return Viewport{screenSize.width, 0, screenSize.width, screenSize.height};
        return Viewport{0, screenSize.height, screenSize.width, screenSize.height};
    }
    return std::nullopt;
}

void bindSceneToScreen(glb::SceneHandle* scene, std::int32_t target)
{
    if (scene == nullptr)
        return;
    const Extent screen{std::int32_t(glb::screenWidthSetting()), std::int32_t(glb::screenHeightSetting())};
    Extent targetSize = screen;
    if (target >= 0) {
        const glb::RenderTargetManager* targets = glb::getRenderTargetManager(gScreens.current);
        const glb::RenderTargetManager::FrameBufferPair* pair =
            targets ? targets->getFrameBuffers(std::uint32_t(target)) : nullptr;
        // Leaving before setRenderTarget keeps the scene wholly as it was when the target is
        // missing.
        if (pair == nullptr)
            return;
        targetSize = {std::int32_t(pair->getWidth()), std::int32_t(pair->getHeight())};
    }
    // The target is set first so that the viewport chosen below replaces the one that came with
    // it.
    scene->setRenderTarget(target);
    const glb::Settings* settings = glb::getSettingsObject();
    // Without a settings object the mode is 0, the side-by-side layout.
    const std::int32_t mode = settings ? settings->getInt("ScreenMode") : 0;
    if (const std::optional<Viewport> v = sceneViewport(target, targetSize, screen, mode))
        scene->setViewport(std::uint32_t(v->x), std::uint32_t(v->y), std::uint32_t(v->width),
                           std::uint32_t(v->height));
}

} // namespace app
