// Initialize mode: waits, checks the start-up errors (the reset key or SERVICE clears them), then requests the title's loading mode.
#include "framework/ModeInitialize.h"

#include <iterator>

#include "framework/ErrorManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectErrorMessage.h"

namespace app {

namespace {
constexpr const char* kLoadingModes[] = {"ModeZPR_Loading", "ModeNCT_Loading", "ModeMSC_Loading", "ModeRGN_Loading",
                                         "ModeDCP_Loading"};
constexpr std::uint8_t kPresetText[8] = {0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94};
constexpr std::uint32_t kButtonDisplays = 5;

bool on(std::int32_t input) { return modeCabinet() && modeCabinet()->isInputOn(input); }
bool triggered(std::int32_t input) { return modeCabinet() && modeCabinet()->isInputTriggered(input); }
ErrorManager* errors() { return modeCabinet() ? modeCabinet()->errors() : nullptr; }
} // namespace

const char* ModeInitialize::titleLoadingModeName(std::uint32_t title)
{
    return title < std::size(kLoadingModes) ? kLoadingModes[title] : kLoadingModes[0];
}

bool ModeInitialize::load()
{
    if (GameSceneManager* scenes = sceneManager())
        addScene(scenes->getOrCreate("SceneErrorMessage"));
    if (ModeCabinet* cabinet = modeCabinet()) {
        cabinet->allLampsOn();
        for (std::uint32_t d = 0; d < kButtonDisplays; ++d)
            cabinet->setButtonTextBytes(d, sizeof kPresetText, kPresetText);
    }
    if (SystemFlags* flags = SystemFlags::getInstance())
        flags->_serviceCoins = 9;
    return true;
}

void ModeInitialize::onStart()
{
    GameObjectManager* objects = objectManager();
    _errorMessage = objects ? dynamic_cast<ObjectErrorMessage*>(objects->find("ObjectErrorMessage")) : nullptr;
}

void ModeInitialize::showResetKeyWarning(bool on)
{
    _resetKeyWarning = on ? 1 : 0;
    if (_errorMessage)
        _errorMessage->setResetKeyWarning(on);
}

void ModeInitialize::update()
{
    switch (_steps.current()) {
    case 1:
        if (_frameCounter < kWaitFrames) {
            ++_frameCounter;
        } else {
            _steps.setNext(2);
            _frameCounter = 0;
        }
        break;
    case 2: {
        const ErrorManager* e = errors();
        const bool blocking = e && (e->hasActiveLevel(0) || e->hasActiveLevel(2));
        _steps.setNext(blocking ? 3 : 4);
        _frameCounter = 0;
        break;
    }
    case 3:
        if (triggered(kResetKey) || triggered(kService)) {
            if (ErrorManager* e = errors()) {
                e->clearLevel(0);
                e->clearLevel(2);
            }
            _steps.setNext(5);
        }
        break;
    case 4:
        if (on(kResetKey)) {
            showResetKeyWarning(true);
        } else {
            showResetKeyWarning(false);
            _steps.setNext(5);
        }
        break;
    case 5:
        if (GameModeManager* modes = modeManager()) {
            const ModeBackupLink* backup = modes->backup();
            // Repeated every update until the change happens.
            modes->requestMode(titleLoadingModeName(backup ? backup->selectedTitle() : 0));
        }
        break;
    default:
        break;
    }
    if (GameSceneManager* scenes = sceneManager())
        scenes->update("SceneErrorMessage");
    _steps.advance();
}

void ModeInitialize::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneErrorMessage");
}

bool ModeInitialize::unload()
{
    _errorMessage = nullptr;
    if (GameSceneManager* scenes = sceneManager())
        scenes->release("SceneErrorMessage");
    return true;
}

} // namespace app
