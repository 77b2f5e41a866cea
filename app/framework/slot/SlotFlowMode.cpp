// The slot flow's shared mode base, the root, and the start of a title: loading, warning and logo.
#include "framework/slot/SlotFlowMode.h"

#include "framework/GameEventManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "framework/slot/SlotDisplayWait.h"

namespace app {

// Runs the opening of a slot title as modes that poll the cabinet each frame, move a step counter
// and ask the mode manager for the next mode by name. Loading repeats the start-up checks and
// restores the stored game, Warning shows its page and the maker's logo before the resume target,
// and Logo plays until input, credit or its own end leads on. The base holds what they share:
// null-checked input and lamp calls, the system flags, and a frame end that updates events, then
// scenes, then the step. An update that skips that frame end has to advance the step itself.
SlotFlowMode::SlotFlowMode(std::unique_ptr<SlotTitle> title, std::int32_t firstStep, std::uint32_t steps)
    : title_(std::move(title))
{
    step_.init(firstStep, steps);
}

SlotFlowMode::~SlotFlowMode() = default;

// With no cabinet the input reads as off, so callers need no check of their own.
bool SlotFlowMode::on(std::int32_t input) const
{
    ModeCabinet* c = modeCabinet();
    return c && c->isInputOn(input);
}

bool SlotFlowMode::hit(std::int32_t input) const
{
    ModeCabinet* c = modeCabinet();
    return c && c->isInputTriggered(input);
}

void SlotFlowMode::lampsOff()
{
    if (ModeCabinet* c = modeCabinet())
        c->allLampsOff();
}

void SlotFlowMode::lampsOn()
{
    if (ModeCabinet* c = modeCabinet())
        c->allLampsOn();
}

void SlotFlowMode::inhibitSelectors()
{
    if (ModeCabinet* c = modeCabinet())
        c->inhibitSelectors();
}

void SlotFlowMode::updateLockouts()
{
    if (ModeCabinet* c = modeCabinet())
        c->updateSelectorLockouts();
}

void SlotFlowMode::setStartRequest(bool on)
{
    if (SystemFlags* flags = SystemFlags::getInstance())
        flags->_startRequest = on ? 1 : 0;
}

void SlotFlowMode::setOperationMode(bool on)
{
    if (SystemFlags* flags = SystemFlags::getInstance())
        flags->setOperationMode(on);
}

// Reading a request also clears it, so one request is answered with true once; the next call
// returns false unless the flag was set again.
bool SlotFlowMode::takeStartRequest()
{
    SystemFlags* flags = SystemFlags::getInstance();
    if (flags == nullptr || flags->_startRequest == 0)
        return false;
    flags->_startRequest = 0;
    return true;
}

bool SlotFlowMode::isAutoPlay()
{
    const SystemFlags* flags = SystemFlags::getInstance();
    return flags != nullptr && flags->_autoPlay != 0;
}

void SlotFlowMode::stopAutoPlay()
{
    SystemFlags* flags = SystemFlags::getInstance();
    // With auto play already off, a pending start request and the button texts stay as they are.
    if (flags == nullptr || flags->_autoPlay == 0)
        return;
    flags->_autoPlay = 0;
    // A pending request is dropped together with auto play, so takeStartRequest() cannot return it
    // afterwards.
    flags->_startRequest = 0;
    flags->_stopShown = 0;
    cab().setBetButtonTexts(title().betTextValue());
}

void SlotFlowMode::lockSoftButtons()
{
    cab().setSoftButtonsShown(false);
    for (const std::uint32_t b : {4u, 6u, 7u})
        cab().setSoftButtonEnabled(b, false);
}

// This closes the panel as well as opening it: a last win of 0 shuts it.
void SlotFlowMode::showLastWinPanel() { cab().setBottomPanelOpen(cab().lastWin() != 0); }

void SlotFlowMode::showSettlingScreen(std::uint32_t message)
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    cab().closeSettingFrame();
    title_->showMessage(message);
    cab().clearBottomExtraDisplays();
    title_->showReelsAtStops();
}

void SlotFlowMode::request(SlotMode mode)
{
    // The mode is remembered even when there is no manager to pass the request to.
    lastRequest_ = mode;
    if (GameModeManager* m = modeManager())
        m->requestMode(title_->modeName(mode));
}

void SlotFlowMode::finishFrame()
{
    if (GameEventManager* events = eventManager())
        events->updateAll();
    // The advert list is null unless showsAdverts_ is set. Testing n skips such a list, and
    // testing *n ends a present one at its closing null.
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* list : {title_->playScenes(), showsAdverts_ ? title_->advertScenes() : nullptr})
            for (const char* const* n = list; n && *n; ++n)
                scenes->update(*n);
    step_.advance();
}

// Walks the same lists in the same order as finishFrame(), so play scenes are drawn before advert
// scenes.
void SlotFlowMode::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* list : {title_->playScenes(), showsAdverts_ ? title_->advertScenes() : nullptr})
            for (const char* const* n = list; n && *n; ++n)
                scenes->draw(*n);
}

// ---- Root -----------------------------------------------------------------------------------

SlotModeRoot::SlotModeRoot(const char* const* sceneNames) : names_(sceneNames) {}

bool SlotModeRoot::load()
{
    if (GameSceneManager* scenes = sceneManager())
        for (const char* const* n = names_; *n; ++n)
            addScene(scenes->getOrCreate(*n));
    return true;
}

bool SlotModeRoot::unload()
{
    GameSceneManager* scenes = sceneManager();
    if (!scenes)
        return true;
    // Scenes are released in the reverse of their load order. With names A, B, C, last stops on
    // the null after C, and the decrement before each release gives C, B, A; an empty list
    // releases nothing.
    const char* const* last = names_;
    while (*last)
        ++last;
    while (last != names_)
        scenes->release(*--last);
    return true;
}

// ---- Loading --------------------------------------------------------------------------------

bool SlotModeLoading::load()
{
    setOperationMode(true);
    lampsOn();
    // Every button display shows the loading pattern until the bet texts replace it.
    if (ModeCabinet* c = modeCabinet()) {
        static const std::uint8_t kPattern[8] = {0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94, 0x94};
        for (std::uint32_t d = 0; d < 5; ++d)
            c->setButtonTextBytes(d, sizeof kPattern, kPattern);
    }
    cab().setBetValues(title().betMode(), title().fieldA(), title().fieldB());
    return true;
}

void SlotModeLoading::update()
{
    inhibitSelectors();
    // Step 1 runs the checks again each frame until they report true, so the mode waits here as
    // long as they do not.
    if (step() == 1) {
        if (cab().runStartupChecks())
            setStep(2);
    } else if (step() == 2 && step_.requested() < 0) {
        // One frame: the stored game back into the core, then on to the warning page.
        title().setupDemoPresets();
        title().restoreLastGame();
        cab().applyTitleSettings();
        cab().requestBackupSave();
        request(SlotMode::Warning);
        // Step 0 matches neither branch above, so in that step the update only inhibits the
        // selectors and runs its two scenes.
        setStep(0);
    }
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->update("SceneNowLoading");
        scenes->update("SceneErrorMessage");
    }
    step_.advance();
}

void SlotModeLoading::draw()
{
    if (GameSceneManager* scenes = sceneManager()) {
        scenes->draw("SceneNowLoading");
        scenes->draw("SceneErrorMessage");
    }
}

// ---- Warning --------------------------------------------------------------------------------

bool SlotModeWarning::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

// The result is kept for the whole wait: a page that did not start counts as absent in update(),
// whatever state it reports later.
void SlotModeWarning::onStart() { pageStarted_ = cab().showWarningPage(); }

void SlotModeWarning::update()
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
        // The request is made only at frame count 0, so further frames in this step do not repeat
        // it.
        if (frames() == 0) {
            // The resume target: the stored in-play mode, else the attract wait.
            GameModeManager* m = modeManager();
            if (m) {
                // Without a backup link the id is 0, and resumeModeName() still supplies the
                // target. The request goes straight to the manager, so lastRequest_ is not changed
                // by it.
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

void SlotModeWarning::draw()
{
    if (GameSceneManager* scenes = sceneManager())
        scenes->draw("SceneWarning");
}

// ---- Logo -----------------------------------------------------------------------------------

bool SlotModeLogo::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

void SlotModeLogo::onStart()
{
    title().showProgressiveAmounts();
    title().showMessage(1, cab().minBet(), cab().maxBet());
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    title().restoreMainDisplay();
}

// update() has often stopped the logo already, so stopLogo() has to bear being called again here.
bool SlotModeLogo::unload()
{
    title().stopLogo();
    return SlotFlowMode::unload();
}

void SlotModeLogo::update()
{
    updateLockouts();
    lampsOff();
    // The touch counts when triggered, the key for as long as it is on, so a key already on when
    // the mode starts leaves at the first update.
    if (hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey)) {
        title().stopLogo();
        request(SlotMode::AdvertiseWait);
        // The early return skips finishFrame(), so the step is advanced here; events and scenes
        // get no update in this frame.
        step_.advance();
        return;
    }
    title().idleWinPresentation(first_);
    title().playIdleSmoke();
    first_ = false;
    if (step() == 1 || step() == 2) {
        // Steps 1 and 2 share this branch, and logoAsked_ keeps playLogo() to a single call whose
        // result decides how the wait is timed.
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
    // This stands after the step chain so that credit has the last word: if step 3 has just asked
    // for AdvertiseWait, BetStartRecept is still the later request. Coins waiting to be exchanged
    // are enough, even without playable credit.
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        title().stopLogo();
        request(SlotMode::BetStartRecept);
    }
    finishFrame();
}

} // namespace app
