// The slot flow's cabinet calls, each over the program's singleton that owns the thing.
#include "cabinet/SlotCabinetLive.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/CabinetPort.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/IOBoardManager.h"
#include "cabinet/PanelManager.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectWarning.h"
#include "media/GameSound.h"

namespace app {

namespace {

BackupUserAppli* backup()
{
    SystemContext* s = SystemContext::instance();
    return s ? s->backup() : nullptr;
}

BackupCommon* common()
{
    BackupUserAppli* b = backup();
    return b ? b->common() : nullptr;
}

const BackupSettingVersion* settings()
{
    BackupUserAppli* b = backup();
    return b ? b->settingVersion() : nullptr;
}

IOBoardManager* hopper()
{
    DeviceRegistry* d = DeviceRegistry::instance();
    return d ? d->getIOBoard() : nullptr;
}

PanelManager* panel()
{
    DeviceRegistry* d = DeviceRegistry::instance();
    return d ? d->getPanel() : nullptr;
}

const BackupTitleSetting* titleSetting(std::uint32_t title)
{
    BackupUserAppli* b = backup();
    return b ? static_cast<const BackupTitleSetting*>(b->getBlock(titleBlockIndex(title, TitleBlockSetting)))
             : nullptr;
}

CoinMedalRoutine* coins() { return CoinMedalRoutine::instance(); }

// A shared screen object of the current screen, once it has started (before, it shows nothing).
template <class T> T* screenObject(const char* name)
{
    GameObjectManager* objects = objectManager();
    auto* o = dynamic_cast<T*>(objects != nullptr ? objects->find(name) : nullptr);
    return o != nullptr && o->state() == GameObject::kStarted ? o : nullptr;
}

ObjectGameFrame* gameFrame() { return screenObject<ObjectGameFrame>("ObjectGameFrame"); }
ObjectButtomFrame* bottomFrame() { return screenObject<ObjectButtomFrame>("ObjectButtomFrame"); }
ObjectBigWin* bigWin() { return screenObject<ObjectBigWin>("ObjectBigWin"); }
ObjectSettingFrame* settingFrame() { return screenObject<ObjectSettingFrame>("ObjectSettingFrame"); }

} // namespace

std::uint32_t SlotCabinetLive::credits() const { return common() ? common()->getCredits() : 0; }
std::uint32_t SlotCabinetLive::creditMedals() const { return common() ? common()->getCreditMedals() : 0; }
std::uint32_t SlotCabinetLive::creditHundredths() const { return common() ? common()->getCreditHundredths() : 0; }
std::uint32_t SlotCabinetLive::rate() const { return common() ? common()->getRate() : 100; }
std::uint32_t SlotCabinetLive::lines() const { return common() ? common()->getLines() : 0; }
std::uint32_t SlotCabinetLive::betPerLine() const { return common() ? common()->getBet() : 0; }
// Block 0 knows its bet mode (the loading mode wrote the title's), so its total is the title's.
std::uint32_t SlotCabinetLive::totalBet() const { return common() ? common()->getTotalBet() : 0; }

void SlotCabinetLive::setLinesAndBet(std::uint32_t lines, std::uint32_t bet)
{
    if (BackupCommon* c = common()) {
        c->setLines(lines);
        c->setBet(bet);
    }
}

std::uint32_t SlotCabinetLive::gameWin() const { return common() ? common()->getValue13() : 0; }
void SlotCabinetLive::setGameWin(std::uint32_t v)
{
    if (BackupCommon* c = common())
        c->setValue13(v);
}
std::uint32_t SlotCabinetLive::lastWin() const { return common() ? common()->getValue17() : 0; }
void SlotCabinetLive::setLastWin(std::uint32_t v)
{
    if (BackupCommon* c = common())
        c->setValue17(v);
}
std::uint8_t SlotCabinetLive::handPayCause() const
{
    return common() ? common()->data()[common_offset::HandPayCause] : 0;
}
std::uint64_t SlotCabinetLive::nextWriteBack() const
{
    const BackupUserAppli* b = backup();
    return b ? b->nextWriteBack() : 0;
}
bool SlotCabinetLive::isStoredThrough(std::uint64_t n) const
{
    const BackupUserAppli* b = backup();
    return b == nullptr || b->isStoredThrough(n);
}
std::uint32_t SlotCabinetLive::exchangeCoins() const { return common() ? common()->getExchangeCoinCount() : 0; }

void SlotCabinetLive::setBetValues(std::uint32_t betMode, std::uint32_t fieldA, std::uint32_t fieldB)
{
    if (BackupCommon* c = common()) {
        c->setBetMode(betMode);
        c->setMaxBet(fieldA);
        c->setMaxLines(fieldB);
    }
}

void SlotCabinetLive::setMinBet(std::uint32_t credits)
{
    if (BackupCommon* c = common())
        c->setMinBet(credits);
}

bool SlotCabinetLive::hasPlayableCredit() const { return coins() && coins()->hasPlayableCredit(); }
bool SlotCabinetLive::exceedsCreditLimit(std::uint32_t credits) const
{
    return coins() && coins()->exceedsCreditLimit(credits);
}
bool SlotCabinetLive::isPayoutAvailable() const { return coins() && coins()->isPayoutAvailable(); }
bool SlotCabinetLive::isAboveMaxMedals() const { return coins() && coins()->isAboveMaxMedals(); }
bool SlotCabinetLive::runStartupChecks() { return coins() == nullptr || coins()->runStartupChecks(); }

void SlotCabinetLive::applyTitleSettings() { app::applyTitleSettings(); }

void SlotCabinetLive::applyCreditRateSetting() { app::applyCreditRateSetting(); }

void SlotCabinetLive::setBetButtonTexts(std::uint32_t bet)
{
    if (coins())
        coins()->setBetButtonTexts(bet);
}

void SlotCabinetLive::setButtonText(std::uint32_t display, const char* eightChars)
{
    if (PanelManager* p = panel())
        p->setButtonText(display, eightChars);
}

void SlotCabinetLive::setLamp(std::int32_t lamp, std::int32_t mode)
{
    if (PanelManager* p = panel())
        p->setPanelLampMode(lamp, mode);
}

void SlotCabinetLive::restartBlinkPhases()
{
    if (PanelManager* p = panel())
        p->restartBlinkPhases();
}

void SlotCabinetLive::playCueByName(const char* cue) { playSoundByName(cue); }
bool SlotCabinetLive::isCuePlayingByName(const char* cue) const { return isSoundPlayingByName(cue); }
void SlotCabinetLive::stopCueByName(const char* cue) { stopSoundByName(cue); }

std::uint32_t SlotCabinetLive::hopperSize() const { return settings() ? settings()->getHopperSize() : 100; }
std::uint32_t SlotCabinetLive::hopperSizeMode() const { return settings() ? settings()->getHopperSizeMode() : 0; }
std::uint32_t SlotCabinetLive::hopperLimit() const { return settings() ? settings()->getHopperLimit() : 50; }
bool SlotCabinetLive::payoutInterrupt() const { return settings() && settings()->getPayoutInterrupt() == 1; }
bool SlotCabinetLive::freePlay() const { return settings() && settings()->getFreePlayMode() == 1; }

bool SlotCabinetLive::doubleUpOn() const
{
    const BackupTitleSetting* s = titleSetting(title_);
    return s && s->isDoubleUpOn();
}
std::uint32_t SlotCabinetLive::doubleUpTryLimit() const
{
    const BackupTitleSetting* s = titleSetting(title_);
    return s ? s->getDoubleUpTryLimit() : 0;
}
std::uint32_t SlotCabinetLive::minBet() const
{
    const BackupTitleSetting* s = titleSetting(title_);
    return s ? s->getMinBet() : 1;
}
std::uint32_t SlotCabinetLive::maxBet() const
{
    const BackupTitleSetting* s = titleSetting(title_);
    return s ? s->getMaxBet() : 1;
}

bool SlotCabinetLive::startPayout(std::uint16_t medals) { return hopper() && hopper()->startPayout(medals); }
void SlotCabinetLive::requestPayoutStop()
{
    if (IOBoardManager* h = hopper())
        h->requestPayoutStop();
}
bool SlotCabinetLive::isHopperRunning() const { return hopper() && hopper()->isHopperRunning(); }
std::uint16_t SlotCabinetLive::payoutRemaining() const { return hopper() ? hopper()->getPayoutRemaining() : 0; }
std::uint16_t SlotCabinetLive::paidCount() const { return hopper() ? hopper()->getPaidCount() : 0; }

bool SlotCabinetLive::betReceptionServices(std::uint32_t& state, FamilyTitle& title)
{
    const BackupTitleSetting* s = titleSetting(title_);
    BetReceptionOptions options;
    options.creditRateChoice = s ? s->getCreditRateIndex() : 0;
    options.payout = [&title](std::uint32_t cause, std::uint32_t hundredths) {
        title.recordAttendantPay(std::uint8_t(cause), hundredths);
    };
    return updateBetReceptionServices(state, options);
}

bool SlotCabinetLive::advertiseServices() { return updateAdvertiseServices(false); }

void SlotCabinetLive::closeServicePanels() { app::closeServicePanels(); }

void SlotCabinetLive::setSoftButtonsShown(bool shown)
{
    if (ObjectGameFrame* g = gameFrame())
        g->setButtonsShown(shown ? ObjectGameFrame::kDoubleUpFaceSet : ObjectGameFrame::kNormalFaceSet);
}

void SlotCabinetLive::showPickSoftButtons()
{
    if (ObjectGameFrame* g = gameFrame())
        g->setButtonsShown(ObjectGameFrame::kPickFaceSet);
}

void SlotCabinetLive::setSoftButtonEnabled(std::uint32_t logical, bool on)
{
    if (ObjectGameFrame* g = gameFrame())
        g->setButtonEnabled(logical, on);
}

void SlotCabinetLive::playSoftButtonEffect(std::uint32_t logical)
{
    if (ObjectGameFrame* g = gameFrame())
        g->triggerButtonEffect(logical);
}

void SlotCabinetLive::setBottomPanelOpen(bool open)
{
    if (ObjectButtomFrame* f = bottomFrame())
        open ? f->openPanel() : f->closePanel();
}

void SlotCabinetLive::setBottomButtonDisplayShown(bool shown)
{
    if (ObjectButtomFrame* f = bottomFrame())
        f->setButtonVisible(0, shown);
}

void SlotCabinetLive::clearBottomExtraDisplays()
{
    if (ObjectButtomFrame* f = bottomFrame())
        f->clearDisplayFlags();
}

void SlotCabinetLive::showBottomValue(std::uint32_t display, std::uint32_t value)
{
    if (ObjectButtomFrame* f = bottomFrame()) {
        f->setDisplayVisible(display, true);
        f->setDisplayValue(display, value);
    }
}

void SlotCabinetLive::setBottomPlayAnimation(bool on)
{
    if (ObjectButtomFrame* f = bottomFrame())
        on ? f->startPlayAnimation() : f->stopPlayAnimation();
}

void SlotCabinetLive::startBigWinShow(std::uint32_t win)
{
    if (ObjectBigWin* w = bigWin())
        w->start(win);
}

void SlotCabinetLive::endBigWinShow()
{
    if (ObjectBigWin* w = bigWin())
        w->requestEnd();
}

DisplayState SlotCabinetLive::bigWinState()
{
    ObjectBigWin* w = bigWin();
    if (w == nullptr)
        return DisplayState::Absent;
    if (!w->isReady())
        return DisplayState::NotReady;
    return w->isFinished() ? DisplayState::Ended : DisplayState::Running;
}

bool SlotCabinetLive::isHelpOpen() const
{
    CabinetPort* port = coins() ? coins()->port() : nullptr;
    return port != nullptr && port->isHelpOpen();
}

void SlotCabinetLive::showSoftButtonHelpFaces()
{
    if (ObjectGameFrame* g = gameFrame())
        g->setHelpMode(true);
}

void SlotCabinetLive::closeSettingFrame()
{
    ObjectSettingFrame* f = settingFrame();
    if (f == nullptr)
        return;
    f->closeImmediately();
    if (BackupCommon* c = common())
        f->selectRate(c->getRateIndex());
}

void SlotCabinetLive::closeCoinExchange(bool quiet)
{
    if (CoinExchangeManager* m = CoinExchangeManager::instance())
        m->close(quiet);
}

void SlotCabinetLive::resetMedalBankTimeout()
{
    if (coins())
        coins()->resetMedalBankTimeout();
}

// ---- Attract, result and pay-out screens ----------------------------------------------------

namespace {
// The warning object once it can play: its logo is what it needs ready. The loading mode
// before it never updates the warning's scene, so the object may be ready and not yet started
// when the warning mode begins; its page and logo only need it loaded.
ObjectWarning* readyWarning()
{
    GameObjectManager* objects = objectManager();
    auto* w = dynamic_cast<ObjectWarning*>(objects != nullptr ? objects->find("ObjectWarning") : nullptr);
    return w != nullptr && w->isReady() ? w : nullptr;
}
} // namespace

void SlotCabinetLive::hideBottomDisplay(std::uint32_t display)
{
    if (ObjectButtomFrame* f = bottomFrame())
        f->setDisplayVisible(display, false);
}

void SlotCabinetLive::stopAllCues() { stopAllSounds(); }

bool SlotCabinetLive::showWarningPage()
{
    ObjectWarning* w = readyWarning();
    if (w != nullptr)
        w->show();
    return w != nullptr;
}

DisplayState SlotCabinetLive::warningPageState()
{
    const ObjectWarning* w = readyWarning();
    if (w == nullptr)
        return DisplayState::Absent;
    return w->isTimeUp() ? DisplayState::Ended : DisplayState::Running;
}

void SlotCabinetLive::hideWarningPage()
{
    if (ObjectWarning* w = readyWarning())
        w->hidePage();
}

bool SlotCabinetLive::startMakerLogo()
{
    ObjectWarning* w = readyWarning();
    if (w != nullptr)
        w->startLogo(); // sounds "ORBEK" with it
    return w != nullptr;
}

DisplayState SlotCabinetLive::makerLogoState()
{
    const ObjectWarning* w = readyWarning();
    if (w == nullptr)
        return DisplayState::Absent;
    return w->isLogoDone() ? DisplayState::Ended : DisplayState::Running;
}

void SlotCabinetLive::endMakerLogo()
{
    if (ObjectWarning* w = readyWarning())
        w->stopLogo();
}

} // namespace app
