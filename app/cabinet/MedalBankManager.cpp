// Medal-bank manager over the front end's fields.
#include "cabinet/MedalBankManager.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/PlumaManager.h"

namespace app {

void MbAppliBaseManagerStandIn::endSession()
{
    // Acts only from the idle state with no screen open. The new values fail this test, so
    // repeated calls from update() change nothing until the front end is idle again.
    if (screen == 0 && state == 1 && backup != nullptr && backup->common()->isMedalBankInUse()) {
        screen = 3;
        state = 0;
        payoutRequest = 0;
        startRequest = 0;
    }
}

void MbAppliBaseManagerStandIn::releaseSession()
{
    if (cardReader != nullptr)
        cardReader->clearStoredCard();
    // Unlike endSession(), this goes straight back to idle with no screen in between and without
    // checking the current state.
    screen = 0;
    state = 1;
    payoutRequest = 0;
    startRequest = 0;
}

MedalBankManager::MedalBankManager(BackupUserAppli* backup, PlumaManager* cardReader)
    : backup_(backup), cardReader_(cardReader), frontEnd_(std::make_unique<MbAppliBaseManagerStandIn>())
{
    frontEnd_->backup = backup;
    frontEnd_->cardReader = cardReader;
}

MedalBankManager::~MedalBankManager() = default;

void MedalBankManager::setFrontEnd(std::unique_ptr<MbAppliBaseManagerStandIn> frontEnd)
{
    frontEnd_ = std::move(frontEnd);
    // The new front end must not be null, and it takes over this manager's pointers whatever it
    // held before.
    frontEnd_->backup = backup_;
    frontEnd_->cardReader = cardReader_;
}

void MedalBankManager::init() { frontEnd_->init(); }

void MedalBankManager::term()
{
    frontEnd_->term();
    if (cardReader_ != nullptr)
        cardReader_->requestStop();
}

bool MedalBankManager::sessionHoldsCredit() const
{
    return backup_ != nullptr && backup_->common()->isMedalBankInUse();
}

void MedalBankManager::update(bool hasPlayableCredit)
{
    // The session ends before the front end's step, so that step already sees the changed screen
    // and state.
    if (!hasPlayableCredit && sessionHoldsCredit())
        frontEnd_->endSession();
    frontEnd_->update();
}

void MedalBankManager::updateLink()
{
    // Credit is released only when the setting is off and the session holds some, and before the
    // link step runs.
    if (backup_ != nullptr && !backup_->settingVersion()->isMedalBankEnabled() && sessionHoldsCredit())
        frontEnd_->releaseSession();
    frontEnd_->updateLink();
}

// Leaving idle in either field is enough. After endSession() the screen is 3 and the state 0, so
// the manager is busy.
bool MedalBankManager::isBusy() const { return frontEnd_->screen != 0 || frontEnd_->state != 1; }

} // namespace app
