// Help window: opening and paging on the player's touches, the 60-second close, and the idle balloons while it is closed.
#include "cabinet/HelpManager.h"

#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/GameSettingManager.h"
#include "cabinet/ServiceScreen_c.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectDemoModeMenu.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectHelpFrame.h"

namespace app {

namespace {

using service_screen::find;
using service_screen::isTriggered;
using service_screen::playCue;

// Steps the help window through closed (0), open (2) and closing (3), and runs the idle balloons
// while it is closed. In state 0 update() calls idleBalloons() before it looks at the opening
// touch. That method uses two counters, one for idle frames and one for frames with balloon 1
// shown, and steers the idle counter of the game-setting manager so that the balloons of both take
// turns. In state 2 the frame's current page decides which buttons and inputs count.
constexpr std::uint32_t kTopics = 4;

void enablePageButtons(ObjectGameFrame& game, bool on)
{
    // Buttons 0 to 3 are the help window's. The game-setting button, 4, is left as it is.
    for (std::uint32_t b = 0; b < 4; ++b)
        game.setButtonEnabled(b, on);
}

} // namespace

void HelpManager::idleBalloons(bool othersOpen)
{
    CoinMedalRoutine* routine = CoinMedalRoutine::instance();
    BackupUserAppli* backup = routine != nullptr ? routine->backup() : nullptr;
    if (isBalloon1Shown()) {
        // Idle time is counted only while balloon 1 is away, so the 900 frames at the end of the
        // cycle start when it goes.
        idleFrames_ = 0;
        if (othersOpen)
            closeServicePanels();
        // The count moves only with the medal bank on. With it off, balloonFrames_ stays 0 and
        // only the 300-frame rule below applies.
        if (backup != nullptr && backup->settingVersion()->isMedalBankEnabled() && ++balloonFrames_ == kInfoBalloon) {
            closeBetRangeBalloon();
            closeBalloon0();
            openInfoBalloons();
        }
    } else if (othersOpen) {
        idleFrames_ = 0;
        balloonFrames_ = 0;
    } else {
        ++idleFrames_;
    }
    auto openBetRange = [&] {
        // Without backup the balloon shows 1 to 1. A non-null backup implies a non-null routine,
        // so routine is not tested again.
        std::uint32_t minBet = 1, maxBet = 1;
        if (backup != nullptr) {
            const auto* setting = static_cast<const BackupTitleSetting*>(
                backup->getBlock(titleBlockIndex(routine->title(), TitleBlockSetting)));
            minBet = setting->getMinBet();
            maxBet = setting->getMaxBet();
        }
        openBetRangeBalloon(minBet, maxBet);
    };
    // Zero means the info balloons have not had their turn. One cycle runs: 300 idle frames, bet
    // range, 600 frames with balloon 1 shown, info balloons, 900 idle frames, bet range again.
    if (balloonFrames_ == 0) {
        if (idleFrames_ == kBetRangeIdle) {
            openBetRange();
            hideInfoBalloons();
        }
    } else if (idleFrames_ == kBackToBetRange) {
        openBetRange();
        closeInfoBalloons();
        // Starts the cycle anew. Left at 600, the count would go on to 601 and never equal
        // kInfoBalloon again.
        balloonFrames_ = 0;
        if (gameSetting_ != nullptr)
            gameSetting_->nearIdleEnd(); // its balloon 0 closes on the next frame
    } else if (gameSetting_ != nullptr) {
        // Holds the other manager's count down, so its 300-frame balloon step cannot fall in this
        // part of the cycle.
        gameSetting_->resetIdle();
    }
}

void HelpManager::update()
{
    ObjectGameFrame* game = find<ObjectGameFrame>("ObjectGameFrame");
    ObjectHelpFrame* frame = find<ObjectHelpFrame>("ObjectHelpFrame");
    ObjectButtomFrame* bottom = find<ObjectButtomFrame>("ObjectButtomFrame");
    if (game == nullptr || frame == nullptr || bottom == nullptr)
        return;
    // A title whose message line prints low on the screen has it under the window: left out while it stands.
    if (frame->coversLine(bottom->messagePlace().y))
        bottom->hideMessageThisFrame();
    // Help mode stays on here and ends in state 3, once the frame has closed.
    auto closeWindow = [&] {
        frame->openHelp(false);
        enablePageButtons(*game, false);
        state_ = 3;
        playCue("CANCEL");
    };

    switch (state_) {
    case 0: {
        // Free play's demo caption holds the top left corner, where the HELP button stands: while it
        // is shown the button is not drawn over it and its touch does not open help.
        const ObjectDemoModeMenu* demo = find<ObjectDemoModeMenu>("ObjectDemoModeMenu");
        const bool cornerTaken = demo != nullptr && demo->isShown();
        bottom->setButtonVisible(0, true);
        bottom->setHelpButtonDrawn(!cornerTaken);
        const CoinExchangeManager* exchange = CoinExchangeManager::instance();
        const bool othersOpen = (exchange != nullptr && exchange->getState() != 0) ||
                                (gameSetting_ != nullptr && gameSetting_->isOpen()) || game->isLookUpMarkShown();
        // Runs before the corner test, so the balloons keep their timing while the demo caption is
        // shown.
        idleBalloons(othersOpen);
        if (cornerTaken || !isTriggered(kOpen))
            return;
        frame->openHelp(true);
        enablePageButtons(*game, false);
        closeServicePanels();
        idleFrames_ = 0;
        bottom->setButtonVisible(0, false);
        game->setHelpMode(true);
        game->hideLookUpMark();
        bottom->hideLookUpMark();
        openFrames_ = 0;
        state_ = 2;
        playCue("HELPBUTTON");
        return;
    }
    case 2:
        bottom->setButtonVisible(0, false);
        // Any touch restarts the 1800 frames, which also run during the opening animation and a
        // jump.
        openFrames_ = service_screen::isOn(kAnyTouch) ? 0 : openFrames_ + 1;
        if (openFrames_ >= kOpenFrames) {
            closeWindow();
            return;
        }
        if (!frame->isWindowReady())
            return;
        bottom->setButtonVisible(0, true);
        // All four go on first and the page tests below switch some off, so no button keeps its
        // state from the page before.
        enablePageButtons(*game, true);
        if (!frame->isJumpDone()) {
            // A jump from the index is under way: no page to act on yet.
            enablePageButtons(*game, false);
            return;
        }
        if (frame->isFirstPage()) {
            game->setButtonEnabled(1, false);
            game->setButtonEnabled(2, false);
            // Inputs 37 to 40 choose topics 0 to 3, on the first page only.
            for (std::uint32_t i = 0; i < kTopics; ++i)
                if (isTriggered(kTopic + std::int32_t(i))) {
                    frame->jumpFromIndex(i);
                    playCue("SE_FIX");
                    return;
                }
        } else {
            if (frame->isLastPage())
                game->setButtonEnabled(3, false);
            if (isTriggered(kIndex)) {
                game->triggerButtonEffect(1);
                frame->backToFirst();
                playCue("BUTTON");
                return;
            }
        }
        // Closing is tested before paging and wins if both are triggered. The input that opened
        // the window also closes it.
        if (isTriggered(kOpen) || isTriggered(kClose)) {
            // The page is tested again here, so at either end the input does nothing, whatever
            // state its button has.
            closeWindow();
        } else if (isTriggered(kPrevious) && !frame->isFirstPage()) {
            game->triggerButtonEffect(2);
            frame->prevPage();
            playCue("BUTTON");
        } else if (isTriggered(kNext) && !frame->isLastPage()) {
            game->triggerButtonEffect(3);
            frame->nextPage();
            playCue("BUTTON");
        }
        return;
    default: // 3: the closing animation plays out
        if (!frame->isOpen()) {
            // Help mode and state 0 change together, after the closing animation, so isOpen()
            // holds until the window is gone.
            game->setHelpMode(false);
            state_ = 0;
        }
        return;
    }
}

} // namespace app
