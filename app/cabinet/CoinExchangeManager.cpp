// Coin exchange: the window's steps from waiting coins to the medals counted into the credit display.
#include "cabinet/CoinExchangeManager.h"

#include <algorithm>

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/PanelManager.h"
#include "cabinet/ServiceScreen_c.h"
#include "framework/GameLogicCommon.h"
#include "framework/GameLogicHolder.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ControlCountUp.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectCoinExchangeFrame.h"

namespace app {

namespace {

// Turns waiting coins into credited medals and animates the change on two screen objects, one step
// per frame. update() reads the backup through the coin and medal routine, then runs the current
// step: Closed, Opening, Waiting, Counting, Done, Closing and Finished, with two reel steps after
// Waiting when the bonus setting is on. The credit is raised in one go when the player presses
// TRANSFER, so the later steps only work on the display figures kept in medalsTotal_ and
// medalsPending_. close() can cut a pass short at any step.
CoinExchangeManager* gInstance = nullptr;

// The window's steps, in the order a pass goes through them.
enum Step : std::uint32_t {
    Closed = 0,
    Opening = 1,
    Waiting = 2,
    BonusReel = 3,
    BonusResult = 4,
    Counting = 5,
    Done = 6,
    Closing = 7,
    Finished = 8,
};

// Step lengths in frames. frames_ is compared before it is incremented, so a limit of 15 is met on
// the sixteenth update of a step, about half a second at 30 fps.
constexpr std::uint32_t kOpenFrames = 15, kJingleFrame = 5, kResultFrames = 30, kDoneFrames = 30,
                        kCloseFrames = 15;
constexpr std::uint32_t kCountInterval = 3; // frames per medal counted, a tenth of a second at 30 fps

// Null when the current screen has no logic holder; update() and close() test for that and carry
// on without the reel data.
GameLogicCommon* commonCore()
{
    GameLogicHolder* holder = GameLogicHolder::ofScreen(currentScreen());
    return holder != nullptr ? holder->getCommonCore() : nullptr;
}

void setTransferLamp(std::int32_t mode)
{
    if (PanelManager* panel = service_screen::panel())
        panel->setBoardLampMode(CoinExchangeManager::kTransferLamp, mode);
}

// Display 0 takes hundredths of a medal, display 1 credits. They stay held until
// releaseDisplays(), and holding_ has to be set alongside so that close() knows to let them go.
void holdDisplays(ObjectButtomFrame& bottom, std::uint32_t hundredths, std::uint32_t credits)
{
    bottom.setDisplayValue(0, hundredths);
    bottom.setDisplayValue(1, credits);
    bottom.setDisplayVisible(0, true);
    bottom.setDisplayVisible(1, true);
}

void releaseDisplays(ObjectButtomFrame& bottom)
{
    bottom.setDisplayVisible(0, false);
    bottom.setDisplayVisible(1, false);
}

} // namespace

CoinExchangeManager::CoinExchangeManager() : countUp_(std::make_unique<ControlCountUp>()) {}
CoinExchangeManager::~CoinExchangeManager() = default;

CoinExchangeManager* CoinExchangeManager::instance() { return gInstance; }
void CoinExchangeManager::setInstance(CoinExchangeManager* manager) { gInstance = manager; }

void CoinExchangeManager::init()
{
    state_ = Closed;
    frames_ = 0;
    *countUp_ = ControlCountUp();
    creditAfter_ = creditAfterCredits_ = medalsTotal_ = medalsPending_ = 0;
    bonusOn_ = 0;
    bonusLine_ = 1;
    // ~0u marks that no frame has been seen yet, so the first update() does not take the stored
    // setting for a change and restart the reel.
    lastSetting_ = ~0u;
    holding_ = 0;
}

// Restarts the frame count together with the step. update() returns after calling this, which
// skips the increment at its end, so the new step's first pass sees frames_ at 0 and its one-time
// work runs.
void CoinExchangeManager::enter(std::uint32_t state)
{
    state_ = state;
    frames_ = 0;
}

// Counts towards the full total one medal at a time, so 50 medals take about 150 frames, or five
// seconds at 30 fps.
void CoinExchangeManager::startCount()
{
    countUp_->start(medalsTotal_);
    countUp_->setStep(1);
    countUp_->setInterval(kCountInterval);
}

void CoinExchangeManager::updateCreditAfter(std::uint32_t credit, std::uint32_t hundredthsPerCredit)
{
    // The credit was raised by the whole exchange at TRANSFER; the display lags it by what is still to count.
    const std::uint64_t pending = 100ull * medalsPending_;
    // With a credit of 5000 and 20 medals still to count, the display shows 3000 hundredths, which
    // is 60 credits at 50 per credit. The comparison keeps the unsigned subtraction from wrapping,
    // and a rate of 0 gives 0 credits.
    creditAfter_ = credit > pending ? std::uint32_t(credit - pending) : 0;
    creditAfterCredits_ = hundredthsPerCredit != 0 ? creditAfter_ / hundredthsPerCredit : 0;
}

void CoinExchangeManager::update()
{
    ObjectCoinExchangeFrame* window = service_screen::find<ObjectCoinExchangeFrame>("ObjectCoinExchangeFrame");
    ObjectButtomFrame* bottom = service_screen::find<ObjectButtomFrame>("ObjectButtomFrame");
    CoinMedalRoutine* routine = CoinMedalRoutine::instance();
    // With any of these absent neither the step nor its frame count moves, so a pass resumes where
    // it stopped.
    if (window == nullptr || bottom == nullptr || routine == nullptr || routine->backup() == nullptr)
        return;
    BackupUserAppli& backup = *routine->backup();
    const BackupCommon& common = *backup.common();
    const std::uint32_t setting = backup.settingVersion()->getCoinBonusSlotSetting();
    const bool settingChanged = lastSetting_ != ~0u && setting != lastSetting_;
    lastSetting_ = setting;
    bonusOn_ = setting != 0 ? 1 : 0;
    const bool bonus = bonusOn_ != 0;
    const std::uint32_t per = backup.settingVersion()->getMedalsPerCoin();
    window->setMedalsPer100(per);
    window->setBonusOn(bonus);
    const std::uint32_t waiting = common.getExchangeCoinCount();
    // One pass is capped. Coins above the cap stay in the backup, and Finished opens the window
    // again for them.
    const std::uint32_t coins = std::min(waiting, CoinMedalRoutine::kMaxExchangePass);
    GameLogicCommon* core = commonCore();
    if (waiting != 0 && core != nullptr) {
        // A bonus-reel setting changed in the test menu counts from the next exchange on.
        const std::uint32_t loaded = core->loadedSetting();
        core->reloadBonusRecord(false);
        // A closed window is left alone here because the Closed step hands over the strip itself
        // on the way to Opening.
        if (state_ != Closed && core->loadedSetting() != loaded)
            window->setReelStrip(core->getEngine());
    }
    // Taken before the step runs, so it is out of date once exchangeCoins() has raised the credit
    // in the same frame.
    const std::uint32_t credit = common.getCreditHundredths();
    const std::uint32_t perCredit = common.getRate();
    SystemFlags* flags = SystemFlags::getInstance();

    switch (state_) {
    case Closed:
        if (waiting == 0)
            return;
        window->setCoinCount(coins);
        if (core != nullptr)
            window->setReelStrip(core->getEngine());
        enter(Opening);
        // Operation mode stays off until Finished finds no more coins. CoinMedalRoutine::process()
        // requests a quit for an update only while it is on, so a running pass holds that quit
        // back.
        if (flags != nullptr)
            flags->setOperationMode(false);
        return; // the window opens with the next frame
    case Opening:
        if (frames_ == 0) {
            const bool allowed = routine->isBelowHalfMaxMedals();
            window->setShown(true, allowed);
            window->open();
            closeServicePanels();
        }
        window->setCoinCount(coins);
        window->setMedals(per * coins);
        if (frames_ >= kOpenFrames) {
            if (bonus) {
                window->startReel();
                service_screen::playCue(kReelStopCue);
                service_screen::playCue(kReelCue);
            }
            enter(Waiting);
            return;
        }
        break;
    case Waiting: {
        // Opening started the reel only for the setting it saw; a setting switched on or changed
        // under the open window needs a fresh start.
        if (settingChanged && bonus) {
            window->startReel();
            service_screen::playCue(kReelStopCue);
            service_screen::playCue(kReelCue);
        }
        window->setCoinCount(coins);
        window->setMedals(per * coins);
        const bool allowed = routine->isBelowHalfMaxMedals();
        window->setExchangeEnabled(allowed);
        window->setShown(true, allowed);
        // Coins cleared under an open window (a meter clear) leave nothing to offer.
        if (waiting == 0) {
            setTransferLamp(PanelLampOff);
            window->close();
            enter(Closing);
            return;
        }
        if (!allowed) {
            // Over half of MAX MEDALS the coins keep waiting (and the coin selector stays shut).
            setTransferLamp(PanelLampOff);
            break;
        }
        setTransferLamp(PanelLampBlink);
        if (!service_screen::isOn(kTransferInput))
            break;
        setTransferLamp(PanelLampOff);
        // The one place the credit moves; everything after only animates the display.
        medalsTotal_ = medalsPending_ = routine->exchangeCoins();
        // Read after exchangeCoins(), which runs the bonus round, and kept for the jingle in
        // BonusResult. Without a core it is 1, which plays no jingle.
        bonusLine_ = core != nullptr ? core->getEngine().lineWin(0, 1) : 1;
        window->setMedals(medalsTotal_);
        window->markExchanged();
        // Needs the fresh credit, not the local one from before the exchange. If 20 medals lift it
        // from 1000 to 3000, the display starts at 3000 - 2000 = 1000, so the player sees no jump.
        updateCreditAfter(common.getCreditHundredths(), perCredit);
        holdDisplays(*bottom, creditAfter_, creditAfterCredits_);
        holding_ = 1;
        service_screen::playCue("SE_FIX");
        if (bonus) {
            enter(BonusReel);
        } else {
            startCount();
            window->setCounting(true);
            service_screen::playCue(kCountCue);
            enter(Counting);
        }
        return;
    }
    case BonusReel:
        // The stop is requested once. The step has no time limit and lasts until the window
        // reports the reel as stopped.
        if (frames_ == 0 && core != nullptr)
            window->stopReel(core->getEngine());
        if (window->isReelStopped()) {
            service_screen::stopCue(kReelCue);
            service_screen::playCue(kReelStopCue);
            enter(BonusResult);
            return;
        }
        break;
    case BonusResult:
        // Tested for equality so that the cue plays once per result.
        if (frames_ == kJingleFrame) {
            if (bonusLine_ == 2)
                service_screen::playCue("SE_100YEN_JINGLE_01");
            else if (bonusLine_ == 3)
                service_screen::playCue("SE_100YEN_JINGLE_02");
            window->setMedals(medalsTotal_);
            window->showMedals();
        }
        if (frames_ >= kResultFrames) {
            startCount();
            updateCreditAfter(credit, perCredit);
            window->setCounting(true);
            service_screen::playCue(kCountCue);
            enter(Counting);
            return;
        }
        break;
    case Counting:
        // START cuts the count short, ahead of the reading below, so the skip can show in the same
        // frame.
        if (service_screen::isTriggered(kStartInput))
            countUp_->finish();
        countUp_->update();
        // The window counts down while the credit display counts up: with 12 of 30 medals shown,
        // 18 are pending and the display lags the credit by 1800. The clamp keeps an overshooting
        // count from wrapping below zero.
        medalsPending_ = medalsTotal_ - std::min(countUp_->shown(), medalsTotal_);
        updateCreditAfter(credit, perCredit);
        window->setMedals(medalsPending_);
        holdDisplays(*bottom, creditAfter_, creditAfterCredits_);
        if (countUp_->isFinished()) {
            window->clearMark();
            window->setCounting(false);
            service_screen::stopCue(kCountCue);
            service_screen::playCue(kCountEndCue);
            enter(Done);
            return;
        }
        break;
    case Done:
        if (frames_ >= kDoneFrames || service_screen::isTriggered(kStartInput)) {
            window->close();
            enter(Closing);
            return;
        }
        break;
    case Closing:
        if (frames_ >= kCloseFrames) {
            enter(Finished);
            return;
        }
        break;
    default: // Finished
        // The displays were held through Done and Closing as well, and go back to normal here.
        releaseDisplays(*bottom);
        holding_ = 0;
        if (waiting != 0) {
            // Goes to Opening rather than Closed, so operation mode stays off between two passes.
            enter(Opening);
            return;
        }
        if (flags != nullptr)
            flags->setOperationMode(true);
        enter(Closed);
        return;
    }
    ++frames_;
}

// Abandons the animation without touching the credit, which exchangeCoins() has either booked in
// full or not yet changed. With quiet set, the window and the reel cue are left as they are.
void CoinExchangeManager::close(bool quiet)
{
    // Waiting is the step that makes the lamp blink, and its own exits put it out, so other steps
    // have nothing to turn off.
    if (state_ == Waiting)
        setTransferLamp(PanelLampOff);
    state_ = Closed;
    frames_ = 0;
    // A pass cut short must not leave the credit displays frozen at a count in progress.
    if (holding_ != 0)
        if (ObjectButtomFrame* bottom = service_screen::find<ObjectButtomFrame>("ObjectButtomFrame"))
            releaseDisplays(*bottom);
    holding_ = 0;
    if (quiet)
        return;
    if (ObjectCoinExchangeFrame* window = service_screen::find<ObjectCoinExchangeFrame>("ObjectCoinExchangeFrame")) {
        window->setShown(false, false);
        if (GameLogicCommon* core = commonCore())
            window->stopReel(core->getEngine());
    }
    service_screen::stopCue(kReelCue);
}

} // namespace app
