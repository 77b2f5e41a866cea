// System-menu overlay: ticks the menu tree with the panel's keys and closes when the menus are finished.
#include "framework/ModeSystemMenu.h"

#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/SystemMenuSurface.h"

namespace app {

namespace {
bool on(std::int32_t i) { return modeCabinet() && modeCabinet()->isInputOn(i); }
bool triggered(std::int32_t i) { return modeCabinet() && modeCabinet()->isInputTriggered(i); }

template <class T> T* findObject(const char* name)
{
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}

constexpr const char* kGuideTexts[ModeSystemMenu::kButtonDisplays] = {"        ", "        ", "        ", "BACK    ",
                                                                      "NEXT    "};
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
    if (ModeCabinet* c = modeCabinet()) {
        _mainBoardLine = "MAIN ID    " + c->mainBoardId();
        c->setBackupWriteEnabled(true);
        // The game's own button texts come back when the overlay closes.
        for (std::uint32_t d = 0; d < kButtonDisplays; ++d) {
            c->getButtonTextBytes(d, kButtonTextRoom, _savedButtonTexts[d]);
            c->setButtonTextBytes(d, kButtonTextBytes, reinterpret_cast<const std::uint8_t*>(kGuideTexts[d]));
        }
        c->stopAllSounds();
    }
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
        if (_test->tick(bits) < 1)
            leave();
    }
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->update("SceneSystemMenu");
        scenes->update("SceneUpSystemMenu");
    }
}

// The menus are finished; the reset key still on keeps the overlay with its warning.
void ModeSystemMenu::leave()
{
    GameObjectManager* objects = objectManager();
    GameObject* found = objects ? objects->find("ObjectSystemMenu") : nullptr;
    if (found == nullptr)
        return; // without the object the overlay stays open
    _resetKeyWarning = on(kResetKey) ? 1 : 0;
    if (auto* menu = dynamic_cast<ObjectSystemMenu*>(found))
        menu->setResetKeyWarning(_resetKeyWarning != 0);
    if (_resetKeyWarning)
        return;
    SystemFlags* flags = SystemFlags::getInstance();
    if (flags && flags->isTestStart()) {
        flags->requestQuit();
    } else {
        // The settings may have changed under the game in play.
        if (ModeCabinet* c = modeCabinet())
            c->applyTitleSettings();
        if (ObjectWarning* warning = findObject<ObjectWarning>("ObjectWarning"))
            warning->restartTimer();
    }
    if (GameModeManager* modes = modeManager())
        modes->clearSystemMenuRequested(false);
}

void ModeSystemMenu::draw()
{
    if (_test != nullptr) {
        SystemMenuHeader header;
        if (ModeCabinet* c = modeCabinet())
            header.dateTime = c->localDateTime();
        header.mainBoardLine = _mainBoardLine;
        const SystemFlags* flags = SystemFlags::getInstance();
        header.debugTestMode = flags && flags->isDebugTestMode();
        _test->render(header);
    }
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->draw("SceneSystemMenu");
        scenes->draw("SceneUpSystemMenu");
    }
}

bool ModeSystemMenu::unload()
{
    if (ModeCabinet* c = modeCabinet())
        for (std::uint32_t d = 0; d < kButtonDisplays; ++d)
            c->setButtonTextBytes(d, kButtonTextBytes, _savedButtonTexts[d]);
    delete _test;
    _test = nullptr;
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->release("SceneUpSystemMenu");
        scenes->release("SceneSystemMenu");
    }
    return true;
}

} // namespace app
