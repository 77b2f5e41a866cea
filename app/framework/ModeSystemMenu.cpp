// System-menu overlay: ticks the menu tree with the panel's keys and closes when the menus are finished.
#include "framework/ModeSystemMenu.h"

#include "framework/GameModeManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"

namespace app {

namespace {
bool on(std::int32_t i) { return modeCabinet() && modeCabinet()->isInputOn(i); }
bool triggered(std::int32_t i) { return modeCabinet() && modeCabinet()->isInputTriggered(i); }
} // namespace

bool ModeSystemMenu::load()
{
    if (GameSceneManager* scenes = sceneManager()) {
        addScene(scenes->getOrCreate("SceneSystemMenu"));
        addScene(scenes->getOrCreate("SceneUpSystemMenu"));
    }
    if (ModeCabinet* c = modeCabinet())
        _test = c->createSystemMenuTest();
    if (_test == nullptr)
        _test = new OpmTestStandIn;
    if (SystemFlags* flags = SystemFlags::getInstance()) {
        flags->setDebugTestMode(false);
        flags->_serviceCoins = 9;
    }
    if (ModeCabinet* c = modeCabinet())
        c->setBackupWriteEnabled(true);
    _holdWatch = 1;
    _holdFrames = 0;
    return true;
}

void ModeSystemMenu::watchDebugHold()
{
    if (!_holdWatch)
        return;
    if (!on(kTest)) {
        _holdWatch = 0;
    } else if (_holdFrames == 0) {
        if (on(kService))
            _holdFrames = 1;
    } else if (on(kService)) {
        if (++_holdFrames >= kDebugHoldFrames) {
            if (SystemFlags* flags = SystemFlags::getInstance())
                flags->setDebugTestMode(true);
            _holdWatch = 0;
        }
    } else {
        _holdWatch = 0;
    }
}

void ModeSystemMenu::update()
{
    watchDebugHold();
    GameModeManager* modes = modeManager();
    if (_test == nullptr) {
        if (modes)
            modes->clearSystemMenuRequested(false);
    } else {
        std::uint32_t bits = 0;
        if (triggered(kTest) || triggered(kStart))
            bits |= OpmTestStandIn::kEnter;
        if (triggered(kService) || triggered(kSelect5))
            bits |= OpmTestStandIn::kNext;
        if (triggered(kSelect4))
            bits |= OpmTestStandIn::kSelect4;
        if (_test->tick(bits) < 1) {
            if (on(kResetKey)) {
                _resetKeyWarning = 1;
            } else {
                _resetKeyWarning = 0;
                SystemFlags* flags = SystemFlags::getInstance();
                if (flags && flags->isTestStart())
                    flags->requestQuit();
                if (modes)
                    modes->clearSystemMenuRequested(false);
            }
        }
    }
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->update("SceneSystemMenu");
        scenes->update("SceneUpSystemMenu");
    }
}

void ModeSystemMenu::draw()
{
    if (_test != nullptr)
        _test->render();
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->draw("SceneSystemMenu");
        scenes->draw("SceneUpSystemMenu");
    }
}

bool ModeSystemMenu::unload()
{
    delete _test;
    _test = nullptr;
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->release("SceneUpSystemMenu");
        scenes->release("SceneSystemMenu");
    }
    return true;
}

} // namespace app
