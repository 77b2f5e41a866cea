// Boot mode: shows the loading scene until the prepared start mode is ready, then requests it.
#include "framework/ModeBoot.h"

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"

#include "framework/GameModeManager.h"
#include "framework/GameSceneManager.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"

namespace app {

// Picks the start mode's name, has the mode manager prepare it during load, and shows the loading
// scene until it is ready. The change is then requested once.
const char* ModeBoot::startModeName(bool testStart, bool micaViewer)
{
    if (testStart)
        return "ModeOnlyTest";
    // Reached only without a test start, so with both flags set ModeOnlyTest wins.
    if (micaViewer)
        return "ModeMicaViewer";
    return "ModeInitialize";
}

bool ModeBoot::load()
{
    const SystemFlags* flags = SystemFlags::getInstance();
    const glb::Settings* settings = glb::getSettingsObject();
    // Missing flags or settings count as false; with neither object the choice is ModeInitialize.
    _startMode = startModeName(flags && flags->isTestStart(), settings && settings->getBool("DebugMicaViewerMode"));
    if (GameModeManager* modes = modeManager())
        modes->prepareMode(_startMode);
    return true;
}

void ModeBoot::update()
{
    if (_requested)
        return;
    GameModeManager* modes = modeManager();
    if (!modes)
        return;
    if (!modes->isPreparedReady()) {
        if (GameSceneManager* scenes = sceneManager())
            scenes->update("SceneNowLoading");
        return;
    }
    // The name must be the one load prepared, because only a change to that name takes the
    // prepared modes.
    modes->requestMode(_startMode);
    _requested = 1;
}

void ModeBoot::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneNowLoading");
}

} // namespace app
