// The family's shared mode base, the root, and the modes every title shares: loading, warning, logo, pay-out, hand pay.
#include "framework/slot/FamilyModes.h"

#include "framework/DataFiles.h"
#include "framework/GameEventManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/ModeCabinet.h"
#include "framework/ModeError.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectErrorMessage.h"
#include "framework/slot/SlotDisplayWait.h"
#include "framework/slot/SlotListedScene.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app {

FamilyFlowMode::FamilyFlowMode(TitleOf<FamilyTitle> title, std::int32_t firstStep, std::uint32_t steps)
    : ownedTitle_(std::move(title.owned_)), title_(title.title_)
{
    step_.init(firstStep, steps);
}

FamilyFlowMode::~FamilyFlowMode() = default;

bool FamilyFlowMode::on(std::int32_t input) const
{
    ModeCabinet* c = modeCabinet();
    return c && c->isInputOn(input);
}

bool FamilyFlowMode::hit(std::int32_t input) const
{
    ModeCabinet* c = modeCabinet();
    return c && c->isInputTriggered(input);
}

void FamilyFlowMode::lampsOff()
{
    if (ModeCabinet* c = modeCabinet())
        c->allLampsOff();
}

void FamilyFlowMode::lampsOn()
{
    if (ModeCabinet* c = modeCabinet())
        c->allLampsOn();
}

void FamilyFlowMode::inhibitSelectors()
{
    if (ModeCabinet* c = modeCabinet())
        c->inhibitSelectors();
}

void FamilyFlowMode::updateLockouts()
{
    if (ModeCabinet* c = modeCabinet())
        c->updateSelectorLockouts();
}

void FamilyFlowMode::setStartRequest(bool on)
{
    if (SystemFlags* flags = SystemFlags::getInstance())
        flags->_startRequest = on ? 1 : 0;
}

void FamilyFlowMode::setOperationMode(bool on)
{
    if (SystemFlags* flags = SystemFlags::getInstance())
        flags->setOperationMode(on);
}

bool FamilyFlowMode::takeStartRequest()
{
    SystemFlags* flags = SystemFlags::getInstance();
    if (flags == nullptr || flags->_startRequest == 0)
        return false;
    flags->_startRequest = 0;
    return true;
}

bool FamilyFlowMode::isAutoPlay()
{
    const SystemFlags* flags = SystemFlags::getInstance();
    return flags != nullptr && flags->_autoPlay != 0;
}

void FamilyFlowMode::stopAutoPlay()
{
    SystemFlags* flags = SystemFlags::getInstance();
    if (flags == nullptr || flags->_autoPlay == 0)
        return;
    flags->_autoPlay = 0;
    flags->_startRequest = 0;
    flags->_stopShown = 0;
    betTexts();
}

void FamilyFlowMode::lockSoftButtons()
{
    cab().setSoftButtonsShown(false);
    for (const std::uint32_t b : {4u, 6u, 7u})
        cab().setSoftButtonEnabled(b, false);
}

void FamilyFlowMode::showLastWinPanel() { cab().setBottomPanelOpen(cab().lastWin() != 0); }

void FamilyFlowMode::showSettlingScreen(std::uint32_t message)
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    cab().closeSettingFrame();
    title_->showMessage(message);
    cab().clearBottomExtraDisplays();
    title_->showReelsAtStops();
}

bool FamilyFlowMode::isHandPayRequested() const
{
    const bool keys = (on(slot_input::ResetKey) || on(slot_input::Service)) && hit(slot_input::Payout);
    return keys || hit(slot_input::PayoutRequest);
}

void FamilyFlowMode::request(SlotMode mode)
{
    lastRequest_ = mode;
    if (GameModeManager* m = modeManager())
        m->requestMode(title_->modeName(mode));
}

void FamilyFlowMode::finishFrame()
{
    if (GameEventManager* events = eventManager())
        events->updateAll();
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* list : {title_->playScenes(), showsAdverts_ ? title_->advertScenes() : nullptr})
            for (const char* const* n = list; n && *n; ++n)
                scenes->update(*n);
    step_.advance();
}

void FamilyFlowMode::startSceneObjects()
{
    GameSceneManager* scenes = sceneManager();
    if (scenes == nullptr)
        return;
    for (const char* const* list : {title_->playScenes(), title_->advertScenes()})
        for (const char* const* n = list; n && *n; ++n)
            if (auto* listed = dynamic_cast<SlotListedScene*>(scenes->find(*n)))
                listed->joinReadyObjects();
}

void FamilyFlowMode::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* list : {title_->playScenes(), showsAdverts_ ? title_->advertScenes() : nullptr})
            for (const char* const* n = list; n && *n; ++n)
                scenes->draw(*n);
}

// ---- Root -----------------------------------------------------------------------------------

FamilyModeRoot::FamilyModeRoot(const char* const* sceneNames) : names_(sceneNames) {}

bool FamilyModeRoot::load()
{
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* n = names_; *n; ++n)
            addScene(scenes->getOrCreate(*n));
    return true;
}

bool FamilyModeRoot::unload()
{
    GameSceneManager* scenes = sceneManager();
    if (!scenes)
        return true;
    const char* const* last = names_;
    while (*last)
        ++last;
    while (last != names_)
        scenes->release(*--last);
    return true;
}

// ---- Loading --------------------------------------------------------------------------------

bool FamilyModeLoading::load()
{
    setOperationMode(true);
    lampsOn();
    // Every button display shows the loading pattern until the bet texts replace it.
    if (ModeCabinet* c = modeCabinet()) {
        static const std::uint8_t kPattern[8] = {0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94};
        for (std::uint32_t d = 0; d < 5; ++d)
            c->setButtonTextBytes(d, sizeof kPattern, kPattern);
    }
    title().prepareBetValues();
    return true;
}

void FamilyModeLoading::update()
{
    inhibitSelectors();
    if (step() == 1) {
        if (cab().runStartupChecks())
            setStep(2);
    } else if (step() == 2 && step_.requested() < 0 && !dataFault()) {
        // One frame: the stored game back into the core, then on to the warning page.
        title().setupDemoPresets();
        title().restoreLastGame();
        cab().applyTitleSettings();
        cab().requestBackupSave();
        request(SlotMode::Warning);
        setStep(0);
    }
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->update("SceneNowLoading");
        scenes->update("SceneErrorMessage");
    }
    step_.advance();
}

// A title whose sets or fonts could not be read would play blind: it stays here, its selectors
// shut, with the first such file on screen and every one on the console.
bool FamilyModeLoading::dataFault()
{
    if (faultShown_)
        return true;
    if (dataFilesLoading() && dataWait_ < kDataWaitFrames) {
        ++dataWait_;
        return true;
    }
    const std::vector<std::string> files = unreadableDataFiles();
    if (files.empty())
        return false;
    faultShown_ = true;
    for (const std::string& f : files)
        std::fprintf(stderr, "medalslots: the title cannot start: the data file \"%s\" cannot be read\n", f.c_str());
    GameObjectManager* objects = objectManager();
    if (auto* message = objects ? dynamic_cast<ObjectErrorMessage*>(objects->find("ObjectErrorMessage")) : nullptr)
        message->setDataFault(files.front());
    return true;
}

void FamilyModeLoading::draw()
{
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->draw("SceneNowLoading");
        scenes->draw("SceneErrorMessage");
    }
}

// ---- Warning --------------------------------------------------------------------------------

bool FamilyModeWarning::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

void FamilyModeWarning::onStart() { pageStarted_ = cab().showWarningPage(); }

void FamilyModeWarning::update()
{
    inhibitSelectors();
    lampsOff();
    switch (step()) {
    case 1:
        if (isDisplayWaitOver(pageStarted_ ? cab().warningPageState() : DisplayState::Absent, frames(),
                              slot_timing::WarningPage)) {
            cab().hideWarningPage();
            // Without the object the cabinet still sounds its maker's name.
            logoStarted_ = cab().startMakerLogo();
            if (!logoStarted_)
                cab().playCueByName("ORBEK");
            setStep(2);
        }
        break;
    case 2:
        if (isDisplayWaitOver(logoStarted_ ? cab().makerLogoState() : DisplayState::Absent, frames(),
                              slot_timing::MakerLogo)) {
            cab().endMakerLogo();
            setStep(3);
        }
        break;
    case 3:
        if (frames() == 0) {
            // The resume target: the stored in-play mode, else the attract wait.
            GameModeManager* m = modeManager();
            if (m) {
                const std::uint32_t id = m->backup() ? m->backup()->resumeModeId() : 0;
                m->requestMode(m->resumeModeName(id));
            }
        }
        break;
    default:
        break;
    }
    if (GameSceneManager* scenes = sceneManager())
        scenes->update("SceneWarning");
    step_.advance();
}

void FamilyModeWarning::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneWarning");
}

// ---- Logo -----------------------------------------------------------------------------------

bool FamilyModeLogo::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

void FamilyModeLogo::onStart()
{
    title().showProgressiveAmounts();
    title().showMessage(title().familyRow().msgPlayTo, cab().minBet(), cab().maxBet());
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    title().restoreMainDisplay();
}

bool FamilyModeLogo::unload()
{
    title().stopLogo();
    return FamilyFlowMode::unload();
}

void FamilyModeLogo::update()
{
    updateLockouts();
    lampsOff();
    if (hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey)) {
        title().stopLogo();
        request(title().familyRow().logoTouchLeadsTo);
        step_.advance();
        return;
    }
    if (cab().lastWin() != 0)
        title().idleWinPresentation(first_);
    title().playIdleSmoke();
    first_ = false;
    if (step() == 1 || step() == 2) {
        if (!logoAsked_) {
            logoAsked_ = true;
            logoStarted_ = title().playLogo();
        }
        // A logo that was missing or not ready at the first frame never played: its nominal length.
        const DisplayState logo = logoStarted_ ? title().logoState() : DisplayState::Absent;
        if (isDisplayWaitOver(logo, frames(), slot_timing::TitleLogo)) {
            title().stopLogo();
            setStep(3);
        }
    } else if (step() == 3) {
        request(SlotMode::AdvertiseWait);
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        title().stopLogo();
        request(SlotMode::BetStartRecept);
    }
    finishFrame();
}

// ---- The wait of a title that takes no bets -------------------------------------------------

bool FamilyModeClosedWait::load()
{
    setOperationMode(true);
    stopAutoPlay();
    setStartRequest(false);
    inhibitSelectors();
    lampsOff();
    betTexts();
    return true;
}

void FamilyModeClosedWait::onStart()
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    title().restoreMainDisplay();
}

void FamilyModeClosedWait::update()
{
    inhibitSelectors();
    lampsOff();
    const bool canPay = !cab().freePlay() && cab().isPayoutAvailable();
    if (canPay)
        cab().setLamp(slot_input::LampPayout, 1);
    if (step_.requested() < 0 && lastRequest() == SlotMode::Count) {
        if (isHandPayRequested() && cab().creditHundredths() != 0) {
            // CREDIT CLEAR, booked by the family's hand-pay rule as in every title's wait.
            title().recordAttendantPay(4, cab().creditHundredths());
            request(SlotMode::AttendantPay);
        } else if (hit(slot_input::Payout) && canPay) {
            request(SlotMode::Payout);
        }
    }
    finishFrame();
}

// ---- Pay-out --------------------------------------------------------------------------------

bool FamilyModePayout::load()
{
    setOperationMode(false);
    lampsOff();
    betTexts();
    inhibitSelectors();
    counter_ = 0;
    restToAttendant_ = false;
    // The pay-out is not resumable, and block 0 still names the bet reception that asked for
    // it: after a power cut here the title comes back in its attract wait, with the credit the
    // hopper had not paid.
    GameModeManager* modes = modeManager();
    if (modes != nullptr && modes->backup() != nullptr)
        if (const std::uint32_t wait = modes->modeIdOf(title().modeName(SlotMode::AdvertiseWait)); wait != 0)
            modes->backup()->setResumeModeId(wait);
    return true;
}

void FamilyModePayout::onStart() { showSettlingScreen(title().familyRow().msgThankYou); }

// The I/O board's hopper errors open the error page over this mode; once it has been reset,
// a hopper that no longer runs will not pay the rest. A page that only held the pay-out (the
// backup could not store) leaves it to go on from the board's count.
void FamilyModePayout::onChildPop(std::string_view name)
{
    if (name != "ModeError")
        return;
    GameModeManager* modes = modeManager();
    const auto* page = modes != nullptr ? dynamic_cast<const ModeError*>(modes->errorOverlay()) : nullptr;
    if (page == nullptr || page->stoppedPayout())
        errorCleared_ = true;
}

void FamilyModePayout::update()
{
    inhibitSelectors();
    lampsOff();
    SlotCabinet& c = cab();
    switch (step()) {
    case 1:
        if (counter_ >= slot_timing::PayoutStart)
            setStep(2);
        break;
    case 2: {
        c.setLamp(slot_input::LampPayout, 2);
        std::uint32_t m = c.creditMedals();
        const std::uint32_t h = c.hopperSize();
        const std::uint32_t p = c.paidCount();
        if (m == 0) {
            setStep(5);
            counter_ = 0;
            break;
        }
        restToAttendant_ = false;
        if (p >= h || (m > h && c.hopperSizeMode() == 1)) {
            title().recordAttendantPay(3, c.creditHundredths());
            request(SlotMode::AttendantPay);
            setStep(0);
            break;
        }
        if (p + m > h) {
            m = h - p;
            restToAttendant_ = true;
        }
        if (m > c.hopperLimit()) {
            m = c.hopperLimit();
            restToAttendant_ = false;
        }
        c.startPayout(std::uint16_t(m));
        setStep(3);
        counter_ = 0;
        standing_ = 0;
        break;
    }
    case 3: {
        c.setLamp(slot_input::LampPayout, 2);
        const bool running = c.isHopperRunning();
        // Counted while the hopper stands: a moment's stand late in a long pay-out (the board
        // between a halt and the start that goes on) is not a stalled hopper.
        standing_ = running ? 0 : standing_ + 1;
        if (c.payoutInterrupt() && running && hit(slot_input::Payout)) {
            c.requestPayoutStop();
            setStep(4);
            counter_ = 0;
            break;
        }
        // A hopper that stands while medals remain (empty, jammed, or its error reset on
        // the error page) ends the pay-out whatever PAYOUT INTERRUPT says: the credit
        // keeps what was not paid, and the mode never waits for medals that cannot come.
        if (!running && c.payoutRemaining() != 0 && (errorCleared_ || standing_ >= slot_timing::HopperStopped)) {
            c.requestPayoutStop();
            setStep(4);
            counter_ = 0;
            break;
        }
        if (running || c.payoutRemaining() != 0)
            break;
        if (!restToAttendant_ || c.paidCount() < c.hopperSize()) {
            request(SlotMode::AdvertiseWait);
        } else {
            title().recordAttendantPay(3, c.creditHundredths());
            request(SlotMode::AttendantPay);
        }
        setStep(0);
        break;
    }
    case 4:
        if (!(c.isHopperRunning() && counter_ < slot_timing::HopperStopped)) {
            setStep(5);
            counter_ = 0;
        }
        break;
    case 5:
        if (counter_ >= slot_timing::PayoutEnd)
            request(SlotMode::AdvertiseWait);
        break;
    default:
        break;
    }
    ++counter_;
    finishFrame();
}

// ---- Hand pay -------------------------------------------------------------------------------

bool FamilyModeAttendantPay::load()
{
    setOperationMode(false);
    stopAutoPlay();
    lampsOff();
    betTexts();
    inhibitSelectors();
    cab().requestPayoutStop();
    callAfter_ = cab().nextWriteBack();
    return true;
}

void FamilyModeAttendantPay::onStart() { showSettlingScreen(title().familyRow().msgAttendant); }

void FamilyModeAttendantPay::update()
{
    inhibitSelectors();
    const std::uint8_t cause = cab().handPayCause();
    if (cause == 0) {
        request(SlotMode::AdvertiseWait);
        finishFrame();
        return;
    }
    // The attendant is called (the jingle, the key taken) only once the frame that booked the
    // hand pay is durable: a power cut before it would restore a credit paid by hand.
    if (!cab().isStoredThrough(callAfter_)) {
        finishFrame();
        return;
    }
    const char* cue = cause == 4 ? "ERROR" : "SE_ATTENDANT_JINGLE";
    if (!cab().isCuePlayingByName(cue))
        cab().playCueByName(cue);
    if (step() == 1) {
        lampsOff();
        setStep(2);
    } else if (step() == 2 && (hit(slot_input::ResetKey) || hit(slot_input::Service))) {
        title().completeAttendantPay();
        request(SlotMode::AdvertiseWait);
        setStep(3);
    }
    finishFrame();
}

} // namespace app
