// Error overlay steps: latched errors wait for the reset key or SERVICE; an open door closes the overlay once shut.
#include "framework/ModeError.h"

#include "framework/ErrorManager.h"
#include "framework/ErrorTable.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectErrorMessage.h"

namespace app {

namespace {
void closeOverlay()
{
    if (GameModeManager* modes = modeManager())
        modes->clearErrorRequested(false);
}
// Found by name every frame: the objects belong to the title's scenes underneath, not to the overlay.
template <class T> T* screenObject(const char* name)
{
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

bool ModeError::load()
{
    if (ModeCabinet* c = modeCabinet()) {
        c->allLampsOff();
        c->inhibitSelectors();
    }
    stopPayoutUnlessHeld(true);
    return true;
}

// A backup that cannot store halts the hopper by itself, its count kept on the board, and the
// pay-out goes on from that count once a store succeeds: the overlay for that alone must not
// end it. A latched error or an open door does, when the overlay opens or as it comes.
void ModeError::stopPayoutUnlessHeld(bool opening)
{
    ModeCabinet* c = modeCabinet();
    if (c == nullptr || _payoutStopped)
        return;
    const ErrorManager* errors = c->errors();
    bool latched = false, selfClearing = false;
    for (std::uint32_t row = 0; errors != nullptr && row < kErrorCount; ++row) {
        if (errors->isActive(row))
            (errorClearsItself(row) ? selfClearing : latched) = true;
    }
    const bool doorOpen = c->isInputOn(kMainDoor) || c->isInputOn(kBellyBox) || c->isInputOn(kSelectorPanel);
    if (latched || doorOpen || (opening && !selfClearing)) {
        c->stopPayout();
        _payoutStopped = true;
    }
}

void ModeError::update()
{
    ModeCabinet* c = modeCabinet();
    if (c == nullptr) {
        closeOverlay();
        return;
    }
    c->inhibitSelectors();
    c->allLampsOff();
    c->playErrorCueRepeating();
    stopPayoutUnlessHeld(false);
    // The title's modes are held while the overlay is up: the money displays still follow the credit.
    if (auto* bottom = screenObject<ObjectButtomFrame>("ObjectButtomFrame"))
        bottom->refreshDisplays();
    ErrorManager* errors = c->errors();
    const bool anyError = errors && errors->anyActive();
    const bool clearKey = c->isInputTriggered(kResetKey) || c->isInputTriggered(kService);
    switch (_steps.current()) {
    case 1:
        if (auto* message = screenObject<ObjectErrorMessage>("ObjectErrorMessage"))
            message->resetErrorCycle(); // each opening shows the errors from the first
        _steps.setNext(anyError ? 3 : 2);
        break;
    case 2:
        if (c->isAttendantPayPending() && clearKey)
            c->completeAttendantPay();
        if (errors && errors->anyActive()) {
            _steps.setNext(3); // a new error always needs the reset key or SERVICE
        } else if (!c->isInputOn(kMainDoor) && !c->isInputOn(kBellyBox) && !c->isInputOn(kSelectorPanel)) {
            if (!c->isAttendantPayPending())
                c->updateSelectorLockouts();
            c->stopErrorCue();
            closeOverlay();
        }
        break;
    case 3:
        if (!anyError && !clearKey) {
            // Every error went by itself (a backup that can be stored again): nothing is
            // latched for the key to clear, so the overlay closes as an open door's does.
            _steps.setNext(2);
        } else if (clearKey) {
            if (errors)
                errors->clearAll();
            if (c->isAttendantPayPending())
                c->completeAttendantPay();
            c->recordTroubleReset();
            c->updateSelectorLockouts();
            c->resendButtonTexts();
            c->stopErrorCue();
            closeOverlay();
        }
        break;
    default:
        break;
    }
    if (GameSceneManager* scenes = sceneManager())
        scenes->update("SceneErrorMessage");
    _steps.advance();
}

void ModeError::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneErrorMessage");
}

} // namespace app
