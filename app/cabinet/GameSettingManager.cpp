// Game-setting window: the idle balloon, opening with the stored rate and options, the player's choices, apply and cancel.
#include "cabinet/GameSettingManager.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/PanelManager.h"
#include "cabinet/ServiceScreen_c.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/SystemFlags.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"

namespace app {

namespace {

// Runs the player's setting window as a small state machine stepped once per update(): 0 closed, 2
// open for choices, 3 waiting for the pressed button's effect, 4 waiting for the frame to close.
// Opening reads the rate and options from backup into a chosen and a stored copy. Choices change
// only the chosen copy and the screen. Applying writes it to backup, while a cancel or 900
// untouched frames puts the stored copy back. Touch areas and the credit display are held only in
// state 2, so the paths out of it release both.
constexpr std::uint32_t kSettingButton = 4; // the game frame's button that opens the window
constexpr std::uint32_t kRateSlots = 6, kRateIndexes = 8;
// The window's buttons as logical inputs, in the order of ObjectSettingFrame::buttonCentre: apply is action 0.
constexpr std::int32_t kSlotInputs[ObjectSettingFrame::kButtonSlots] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 18};

using service_screen::find;
using service_screen::panel;
using service_screen::playCue;

// Splits the titles in two: these two offer option A, kept in their Common block, and the others
// offer option B, the stop request.
bool hasTitleOption(std::uint32_t title) { return title == TitleRGN || title == TitleDCP; }

// The option byte of the title's Common block (Regent's speed byte 0, Deca poker's deal speed); null for the others.
std::uint8_t* titleOptionByte(BackupUserAppli& backup, std::uint32_t title)
{
    if (!hasTitleOption(title))
        return nullptr;
    std::uint8_t* common = backup.getBlock(titleBlockIndex(title, TitleBlockCommon))->data();
    return title == TitleRGN ? common : common + dcp_common::DealSpeed;
}

std::uint32_t creditsPerMedal(std::uint32_t rateIndex)
{
    const std::uint32_t perCredit = CreditRateTable[rateIndex < kRateIndexes ? rateIndex : 0];
    // A table entry of 0 gives 0 instead of a division by zero. The division drops the remainder:
    // 10 gives 10 credits, 30 gives 3.
    return perCredit != 0 ? 100 / perCredit : 0;
}

void releaseCreditDisplay()
{
    // Display 1 is switched on again each frame of state 2, so this lasts only if the state is
    // left in the same step.
    if (ObjectButtomFrame* bottom = find<ObjectButtomFrame>("ObjectButtomFrame"))
        bottom->setDisplayVisible(1, false);
}

bool exchangeOpen()
{
    CoinExchangeManager* exchange = CoinExchangeManager::instance();
    return exchange != nullptr && exchange->getState() != 0;
}

} // namespace

std::int32_t GameSettingManager::rateOfSlot(std::uint32_t title, std::uint32_t choice, std::uint32_t slot)
{
    std::uint32_t k = 0;
    // The index is signed so that the loop can end below 0. k advances only on allowed rates,
    // because && skips k++ for the others: with 7, 4 and 0 allowed, slot 1 gives 4 and slot 3
    // gives -1.
    for (std::int32_t r = kRateIndexes - 1; r >= 0; --r)
        if (CoinMedalRoutine::isRateAllowed(title, choice, std::uint32_t(r)) && k++ == slot)
            return r;
    return -1;
}

void GameSettingManager::init(std::uint32_t rateIndex)
{
    state_ = 0;
    openFrames_ = 0;
    idleFrames_ = 0;
    chosenRate_ = storedRate_ = rateIndex;
    applied_ = 0;
    bound_ = 0;
}

// While the window is up its buttons are screen areas (touch and mouse) of their logical inputs.
void GameSettingManager::bindWindow(bool bind)
{
    PanelManager* p = panel();
    // update() asks for the binding on every ready frame. Returning when nothing changes keeps the
    // areas from being added twice.
    if (p == nullptr || (bound_ != 0) == bind)
        return;
    if (!bind) {
        for (const std::int32_t id : kSlotInputs) {
            p->removeMouseBinding(id);
            p->removeTouchBinding(id);
        }
        bound_ = 0;
        return;
    }
    ObjectSettingFrame* frame = find<ObjectSettingFrame>("ObjectSettingFrame");
    // bound_ stays 0 here, so the next ready frame tries again.
    if (frame == nullptr)
        return;
    // One entry more than there are buttons, for the closing -1 entry.
    MouseBinding mouse[ObjectSettingFrame::kButtonSlots + 1];
    TouchBinding touch[ObjectSettingFrame::kButtonSlots + 1];
    std::uint32_t n = 0;
    for (std::uint32_t slot = 0; slot < ObjectSettingFrame::kButtonSlots; ++slot) {
        float x = 0.0f, y = 0.0f;
        // A slot without a centre is left out and n stays put, so the entries remain contiguous.
        if (!frame->buttonCentre(slot, x, y))
            continue;
        const std::int32_t left = std::int32_t(x - ObjectSettingFrame::kButtonWidth / 2);
        const std::int32_t top = std::int32_t(y - ObjectSettingFrame::kButtonHeight / 2);
        // Taken from the truncated left edge, so rounding moves the area but never changes its
        // width.
        const std::int32_t right = left + std::int32_t(ObjectSettingFrame::kButtonWidth);
        const std::int32_t bottom = top + std::int32_t(ObjectSettingFrame::kButtonHeight);
        mouse[n] = MouseBinding{kSlotInputs[slot], 0, 1, left, top, right, bottom};
        touch[n] = TouchBinding{kSlotInputs[slot], 1, left, top, right, bottom};
        ++n;
    }
    // No count is passed on, so the id -1 marks the end of each list.
    mouse[n] = MouseBinding{-1, 0, 0, 0, 0, 0, 0};
    touch[n] = TouchBinding{-1, 0, 0, 0, 0, 0};
    p->addMouseBindings(mouse);
    p->addTouchBindings(touch);
    bound_ = 1;
}

void GameSettingManager::update(std::uint32_t creditRateChoice)
{
    ObjectGameFrame* game = find<ObjectGameFrame>("ObjectGameFrame");
    ObjectSettingFrame* frame = find<ObjectSettingFrame>("ObjectSettingFrame");
    ObjectButtomFrame* bottom = find<ObjectButtomFrame>("ObjectButtomFrame");
    CoinMedalRoutine* routine = CoinMedalRoutine::instance();
    if (game == nullptr || frame == nullptr || bottom == nullptr || routine == nullptr || routine->backup() == nullptr)
        return;
    BackupUserAppli& backup = *routine->backup();
    BackupCommon& common = *backup.common();
    const std::uint32_t title = routine->title();
    SystemFlags* flags = SystemFlags::getInstance();

    switch (state_) {
    case 0: {
        game->setButtonEnabled(kSettingButton, true);
        CabinetPort* port = routine->port();
        const bool otherOpen = exchangeOpen() || (port != nullptr && port->isHelpOpen());
        if (isBalloon0Shown()) {
            idleFrames_ = 0;
            if (otherOpen || game->isLookUpMarkShown())
                closeServicePanels();
        } else if (!otherOpen) {
            // Equality makes this fire once per idle run, at frame 300. HelpManager sets the
            // counter to 299 through nearIdleEnd() to make it fire on the next idle frame.
            if (++idleFrames_ == kIdleFrames)
                closeBalloon0();
        } else {
            idleFrames_ = 0;
        }
        if (!service_screen::isTriggered(kOpenInput))
            return;
        game->triggerButtonEffect(kSettingButton);
        // Held from opening on, so a slot keeps meaning the same rate while the window is up. A
        // choice above 7 becomes 0.
        choice_ = creditRateChoice < 8 ? creditRateChoice : 0;
        storedRate_ = chosenRate_ = common.getRateIndex();
        const std::uint8_t* option = titleOptionByte(backup, title);
        // A missing option or a byte above 2 is shown as 0. For a title with option A, applying
        // then writes that 0 over the odd byte.
        storedA_ = optionA_ = option != nullptr && *option < 3 ? *option : 0;
        // Inverted: a pending stop request reads as 0, none as 1. Without flags it is 1.
        storedB_ = optionB_ = flags != nullptr && flags->_stopRequest != 0 ? 0 : 1;
        frame->setGroupEnabled(1, hasTitleOption(title));
        frame->setGroupEnabled(2, !hasTitleOption(title));
        frame->selectRate(chosenRate_);
        frame->setGroupA(optionA_);
        frame->setGroupB(optionB_);
        frame->open(true);
        closeServicePanels();
        game->hideLookUpMark();
        bottom->hideLookUpMark();
        openFrames_ = 0;
        applied_ = 0;
        state_ = 2;
        playCue("BUTTON");
        return;
    }
    case 2: {
        if (PanelManager* p = panel())
            p->allLampsOff();
        // Repeated every frame from chosenRate_, so a new rate shows here one frame after it is
        // picked.
        bottom->setDisplayValue(1, BackupCommon::toCredits(chosenRate_, common.getCreditHundredths()));
        bottom->setDisplayVisible(1, true);
        game->setCreditsPerMedal(creditsPerMedal(chosenRate_));
        game->setButtonEnabled(kSettingButton, false);
        // Counted before the ready test, so the opening animation is part of the 900 frames. A
        // touch starts the count again.
        openFrames_ = service_screen::isOn(kAnyTouch) ? 0 : openFrames_ + 1;
        if (openFrames_ >= kOpenFrames) {
            cancel();
            return;
        }
        if (!frame->isWindowReady())
            return;
        bindWindow(true);
        game->setButtonEnabled(kSettingButton, true);
        const bool openKey = service_screen::isTriggered(kOpenInput);
        // The input that opened the window also applies it. Apply is tested before cancel and wins
        // if both arrive in one frame.
        if (openKey || service_screen::isTriggered(kApplyInput)) {
            if (openKey)
                game->triggerButtonEffect(kSettingButton);
            // Only here do the choices reach backup and the system flags, which is why a cancel
            // has nothing to undo there.
            common.setRateIndex(chosenRate_);
            if (std::uint8_t* option = titleOptionByte(backup, title))
                *option = std::uint8_t(optionA_);
            if (flags != nullptr)
                flags->_stopRequest = optionB_ == 0 ? 1 : 0;
            releaseCreditDisplay();
            // Must come before state 3: reset() releases the areas and the display only in state
            // 2.
            bindWindow(false);
            frame->pressAction(0);
            applied_ = 1;
            state_ = 3;
            playCue("SE_FIX");
            return;
        }
        if (service_screen::isTriggered(kCancelInput)) {
            cancel();
            return;
        }
        for (std::uint32_t k = 0; k < kRateSlots; ++k) {
            if (!service_screen::isTriggered(kRateSlotInput + std::int32_t(k)))
                continue;
            const std::int32_t rate = rateOfSlot(title, choice_, k);
            // The sign is tested before the cast, since -1 would turn into a huge index.
            if (rate >= 0 && std::uint32_t(rate) != chosenRate_) {
                chosenRate_ = std::uint32_t(rate);
                frame->selectRate(chosenRate_);
                frame->playRateChange();
                playCue("DENOM_BUTTON_01");
            }
            // The press is used up even if the slot is empty or already chosen, so no option is
            // handled in this frame.
            return;
        }
        if (hasTitleOption(title)) {
            for (std::uint32_t v = 0; v < 3; ++v)
                if (service_screen::isTriggered(kOptionAInput + std::int32_t(v)) && v != optionA_) {
                    optionA_ = v;
                    frame->setGroupA(v);
                    frame->playGroupAChange();
                    playCue("SE_SPEED");
                    return;
                }
            // Keeps the option B inputs, 16 and 17, from acting for a title that has option A.
            return;
        }
        for (std::uint8_t v = 0; v < 2; ++v)
            if (service_screen::isTriggered(kOptionBInput + v) && v != optionB_) {
                optionB_ = v;
                frame->setGroupB(v);
                frame->playGroupBChange();
                playCue("BUTTON");
                return;
            }
        return;
    }
    case 3:
        // Apply and cancel both arrive here. The window starts closing only after the button's
        // effect has ended.
        if (frame->isActionEffectEnded()) {
            frame->open(false);
            frame->selectRate(chosenRate_);
            state_ = 4;
        }
        return;
    default: // 4: the closing animation plays out
        // Until the frame reports itself closed isOpen() stays true, and HelpManager counts this
        // window as open.
        if (!frame->isOpen())
            state_ = 0;
        return;
    }
}

// Restores the members and the screen only, as backup is untouched before an apply. Each frame is
// looked up separately, so a missing one does not stop the rest.
void GameSettingManager::revert()
{
    chosenRate_ = storedRate_;
    optionA_ = storedA_;
    optionB_ = storedB_;
    bindWindow(false);
    releaseCreditDisplay();
    if (ObjectSettingFrame* frame = find<ObjectSettingFrame>("ObjectSettingFrame")) {
        frame->selectRate(storedRate_);
        frame->setGroupA(storedA_);
        frame->setGroupB(storedB_);
    }
    if (ObjectGameFrame* game = find<ObjectGameFrame>("ObjectGameFrame"))
        game->setCreditsPerMedal(creditsPerMedal(storedRate_));
}

void GameSettingManager::cancel()
{
    revert();
    if (ObjectSettingFrame* frame = find<ObjectSettingFrame>("ObjectSettingFrame"))
        frame->pressAction(1);
    // Set even without a frame; update() then waits in state 3 until it finds one.
    state_ = 3;
    playCue("CANCEL");
}

void GameSettingManager::closeImmediately()
{
    revert();
    if (ObjectSettingFrame* frame = find<ObjectSettingFrame>("ObjectSettingFrame"))
        frame->closeImmediately();
    // Skips states 3 and 4, as no animation is left to wait for.
    state_ = 0;
    playCue("CANCEL");
}

// Leaves the frame and the chosen values alone and plays no cue. States 3 and 4 need no release,
// having been entered after it.
void GameSettingManager::reset()
{
    // A window closed from outside (a bet key, the help, the medal bank) leaves no held display and no areas.
    if (state_ == 2) {
        bindWindow(false);
        releaseCreditDisplay();
    }
    state_ = 0;
}

} // namespace app
