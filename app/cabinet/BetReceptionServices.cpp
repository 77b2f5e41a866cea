// The cabinet services a title runs while it waits for a bet or for players: coin exchange, game setting, help, medal bank and the frames' balloons.
#include "cabinet/BetReceptionServices.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CoinExchangeManager.h"
#include "cabinet/CoinMedalRoutine.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/GameSettingManager.h"
#include "cabinet/HelpManager.h"
#include "cabinet/MedalBankManager.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"

namespace app {

namespace {

// Runs the cabinet services around a title's bet wait and player wait, on the parts installed here
// and on frames looked up by name at each use. Each frame, updateBetReceptionServices lets one
// service at a time take the panel: a running exchange first, then medal bank, help, exchange and
// game setting. Only when none of them holds the frame does it judge the credit and report through
// state. updateAdvertiseServices is the shorter step for the wait for players. The remaining
// functions are null-tolerant shortcuts to the routine and the two frames, apart from
// applyTitleSettings, which prepares the frames for a title.
const BetReceptionParts* installed = nullptr; // ORDER BETRECEPTION: installed by start-up, cleared at shut-down

const BetReceptionParts& parts()
{
    // With nothing installed this gives an all-empty set, so callers test only the single part
    // they need and never the installed pointer.
    static const BetReceptionParts none;
    return installed != nullptr ? *installed : none;
}

template <class T>
T* findObject(const char* name)
{
    GameObjectManager* objects = objectManager();
    // An object of another type under the same name also gives null. The lookup is repeated on
    // each call, so no frame pointer outlives a screen change here.
    return objects != nullptr ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}

ObjectGameFrame* gameFrame() { return findObject<ObjectGameFrame>("ObjectGameFrame"); }
ObjectButtomFrame* bottomFrame() { return findObject<ObjectButtomFrame>("ObjectButtomFrame"); }
ObjectSettingFrame* settingFrame() { return findObject<ObjectSettingFrame>("ObjectSettingFrame"); }

bool helpOpen() { return parts().help != nullptr && parts().help->isOpen(); }
bool settingOpen() { return parts().gameSetting != nullptr && parts().gameSetting->isOpen(); }
std::uint32_t exchangeState() { return parts().coinExchange != nullptr ? parts().coinExchange->getState() : 0; }
bool isOn(std::int32_t input) { return parts().isOn && parts().isOn(input); }
bool isTriggered(std::int32_t input) { return parts().isTriggered && parts().isTriggered(input); }

void lampsOff()
{
    if (parts().allLampsOff)
        parts().allLampsOff();
}

void closeExchange()
{
    // State 0 means there is nothing to close; a missing exchange reads as state 0 as well.
    if (parts().coinExchange != nullptr && exchangeState() != 0)
        parts().coinExchange->close(false);
}

void closeSetting()
{
    if (settingOpen())
        parts().gameSetting->reset();
    // The window is checked apart from the manager, because it can still be open when the manager
    // already reports closed.
    if (ObjectSettingFrame* frame = settingFrame(); frame != nullptr && frame->isOpen())
        frame->open(false);
}

std::uint32_t creditHundredths()
{
    return parts().backup != nullptr ? parts().backup->common()->getCreditHundredths() : 0;
}

bool hasPlayableCredit() { return parts().routine != nullptr && parts().routine->hasPlayableCredit(); }

// While the exchange runs nothing else of the panel may act.
void lockForExchange(ObjectGameFrame& game, ObjectButtomFrame& bottom, bool doubleUpButtons)
{
    lampsOff();
    bottom.setButtonVisible(0, false);
    for (std::uint32_t b : {4u, 6u, 7u})
        game.setButtonEnabled(b, false);
    if (doubleUpButtons)
        game.setButtonEnabled(5, false);
}

// The medal bank took the frame: every service panel goes.
void yieldToMedalBank(ObjectGameFrame& game, ObjectButtomFrame& bottom)
{
    closeExchange();
    closeSetting();
    lampsOff();
    bottom.setButtonVisible(0, false);
    game.setFrameShown(false);
    game.hideLookUpMark();
    bottom.hideLookUpMark();
    closeServicePanels();
}

void showCreditsPerMedal()
{
    ObjectGameFrame* game = gameFrame();
    if (game == nullptr || parts().backup == nullptr)
        return;
    const std::uint32_t rate = parts().backup->common()->getRate();
    // Integer division drops the remainder: a rate of 25 shows 4 credits per medal, 40 shows 2,
    // and a rate above 100 shows 0. The zero test avoids a division by zero.
    game->setCreditsPerMedal(rate != 0 ? 100 / rate : 0);
}

} // namespace

void setBetReceptionParts(const BetReceptionParts* p) { installed = p; }

DemoSikomiManager* demoPresetMenu() { return installed != nullptr ? installed->demo : nullptr; }

// The order of the steps is the priority of the services. A true return without a payout can leave
// state as the caller passed it, since state is reset only after the services have had their turn;
// a payout sets it to 1 or 2.
bool updateBetReceptionServices(std::uint32_t& state, const BetReceptionOptions& options)
{
    ObjectGameFrame* game = gameFrame();
    ObjectButtomFrame* bottom = bottomFrame();
    // Both frames are needed from here on; without them state is not written.
    if (game == nullptr || bottom == nullptr)
        return false;
    const BetReceptionParts& p = parts();
    const bool busy = options.busy != 0;
    // A credit clear of less than one medal settles without the attendant: no hand pay
    // is pending afterwards and the title goes to its wait for players.
    auto payout = [&](std::uint32_t code) {
        if (options.payout)
            options.payout(code, creditHundredths());
        // Read after the callback, so it sees what the payout left behind. Without a backup a hand
        // pay is assumed, which gives state 2 even for code 4.
        const bool handPay = p.backup == nullptr || p.backup->common()->data()[common_offset::HandPayCause] != 0;
        state = code == 4 && !handPay ? 1 : 2;
    };

    if (p.demo != nullptr)
        p.demo->update(p.backup != nullptr && p.backup->settingVersion()->getFreePlayMode() == 1, isTriggered(42));
    updateBankButton(busy);

    // A running exchange is updated alone, before help, setting and medal bank can react. The
    // panel is locked for this frame even if the update has just ended the exchange.
    if (exchangeState() == 2) {
        p.coinExchange->update();
        lockForExchange(*game, *bottom, options.doubleUpButtons != 0);
        return true;
    }
    // The medal bank may start only while no other panel is open and the title is not busy. Its
    // busy flag is read after the update, so a bank that has just opened takes this same frame.
    if (!helpOpen() && !settingOpen() && !busy && p.medalBank != nullptr) {
        p.medalBank->update(hasPlayableCredit());
        if (p.medalBank->isBusy()) {
            yieldToMedalBank(*game, *bottom);
            return true;
        }
    }
    // Checked outside the block above, so a request is served even when help is open or the title
    // is busy. It is cleared first, so one request pays once.
    if (p.medalBank != nullptr && p.medalBank->hasPayoutRequest()) {
        p.medalBank->clearPayoutRequest();
        payout(5);
        return true;
    }
    if (busy)
        setBankSquareButtonOff();
    else if (p.help != nullptr)
        p.help->update();
    // Asked again after the update, which can change the answer. Help wins over the exchange and
    // the setting, so both are closed.
    if (helpOpen()) {
        closeExchange();
        closeSetting();
        lampsOff();
        return true;
    }
    if (busy) {
        closeExchange();
        closeSetting();
    } else {
        if (p.coinExchange != nullptr)
            p.coinExchange->update();
        // The setting gets its update only while the exchange is at 0. State 2 locks the panel and
        // ends the step; other non-zero states close the setting but let the credit checks below
        // go on.
        if (exchangeState() != 0) {
            closeSetting();
            if (exchangeState() == 2) {
                lockForExchange(*game, *bottom, options.doubleUpButtons != 0);
                return true;
            }
        } else if (p.gameSetting != nullptr) {
            p.gameSetting->update(options.creditRateChoice);
            if (settingOpen()) {
                lampsOff();
                // The bottom frame's button 0 stays visible here, unlike under the exchange or the
                // medal bank.
                bottom->setButtonVisible(0, true);
                game->setButtonEnabled(6, false);
                game->setButtonEnabled(7, false);
                return true;
            }
        }
    }

    state = 0;
    // The path that is not busy has already returned for state 2. This covers an exchange still at
    // 2 after the busy path asked it to close: credit is not judged meanwhile.
    if (exchangeState() == 2)
        return false;
    if (p.routine != nullptr && p.routine->isAboveMaxMedals()) {
        payout(2);
        closeExchange();
        return true;
    }
    const std::uint32_t waitingCoins = p.backup != nullptr ? p.backup->common()->getExchangeCoinCount() : 0;
    // Coins still waiting for exchange count as a reason to stay, so a player who has inserted
    // some but has no playable credit yet is not sent back to the wait for players.
    if (!hasPlayableCredit() && waitingCoins == 0) {
        state = 1;
        closeExchange();
        return true;
    }
    // Payout counts only while the reset key or the service input is held; the credit-clear input
    // works alone. With zero credit the request is ignored.
    const bool clearAsked = ((isOn(coin_input::ResetKey) || isOn(coin_input::Service)) &&
                             isTriggered(coin_input::Payout)) ||
                            isTriggered(coin_input::CreditClear);
    if (clearAsked && creditHundredths() != 0) {
        payout(4);
        closeExchange();
        return true;
    }
    return false;
}

// True only while the medal bank is busy. The bank is updated only when help and setting are
// closed and the title is not busy; the bank button is refreshed before those tests.
bool updateAdvertiseServices(bool busy)
{
    ObjectGameFrame* game = gameFrame();
    ObjectButtomFrame* bottom = bottomFrame();
    if (game == nullptr || bottom == nullptr)
        return false;
    const BetReceptionParts& p = parts();
    updateBankButton(busy);
    if (!helpOpen() && !settingOpen()) {
        if (busy) {
            bottom->setButtonVisible(0, false);
            return false;
        }
        if (p.medalBank != nullptr) {
            p.medalBank->update(hasPlayableCredit());
            if (p.medalBank->isBusy()) {
                yieldToMedalBank(*game, *bottom);
                return true;
            }
        }
        return false;
    }
    if (busy)
        bottom->setButtonVisible(0, false);
    else if (p.help != nullptr)
        p.help->update();
    return false;
}

void updateBankButton(bool busy)
{
    if (parts().routine != nullptr)
        parts().routine->updateBankButton(busy);
}

void updateNetIcon()
{
    if (parts().routine != nullptr)
        parts().routine->updateNetIcon();
}

void applyTitleSettings()
{
    const BetReceptionParts& p = parts();
    if (p.backup == nullptr)
        return;
    // Before the setting frame takes the rows: it too replaces a rate they do not allow, but
    // only when it is on the screen.
    if (p.routine != nullptr)
        p.routine->keepAllowedRate();
    const std::uint32_t title = p.routine != nullptr ? p.routine->title() : 0;
    // The title picks its own pair of backup blocks; without a routine, title 0 is used.
    const std::uint8_t* setting = p.backup->getBlock(titleBlockIndex(title, TitleBlockSetting))->data();
    const std::uint8_t* titleCommon = p.backup->getBlock(titleBlockIndex(title, TitleBlockCommon))->data();
    if (ObjectSettingFrame* frame = settingFrame()) {
        // One row per CREDIT RATE SETTING choice; the window keeps the pointer.
        static ObjectSettingFrame::AllowedRow rows[TitleCount][5];
        // Only the current title's table is filled. The table is static because the window reads
        // it after this function returns, so it must not become a local array.
        for (std::uint32_t choice = 0; choice < 5; ++choice)
            for (std::uint32_t r = 0; r < ObjectSettingFrame::kRateIndexes; ++r)
                rows[title][choice][r] = CoinMedalRoutine::isRateAllowed(title, choice, r) ? 1 : 0;
        const std::uint32_t choice = setting[setting_offset::CreditRate];
        // A stored choice outside 0 to 4 falls back to 0, which keeps the window inside the five
        // rows.
        frame->setup(choice < 5 ? choice : 0, rows[title]);
    }
    showCreditsPerMedal();
    if (p.bindGameScreenPointer)
        p.bindGameScreenPointer();
    if (ObjectSettingFrame* frame = settingFrame()) {
        // Exactly one of groups 1 and 2 is enabled. The two titles named here get group 1, and its
        // value comes from a different byte of the title's common block for each.
        const bool titleOption = title == TitleRGN || title == TitleDCP;
        frame->setGroupEnabled(1, titleOption);
        frame->setGroupEnabled(2, !titleOption);
        if (titleOption)
            frame->setGroupA(title == TitleRGN ? titleCommon[0] : titleCommon[dcp_common::DealSpeed]);
    }
}

void applyCreditRateSetting()
{
    if (parts().routine == nullptr)
        return;
    parts().routine->applyCreditRateSetting();
    // Comes after the routine has applied the setting, so the game frame shows credits for the
    // rate now in force.
    showCreditsPerMedal();
}

void setBetButtonTexts(std::uint32_t bet)
{
    if (parts().routine != nullptr)
        parts().routine->setBetButtonTexts(bet);
}

void completeAttendantPay()
{
    if (parts().routine != nullptr)
        parts().routine->completeAttendantPay();
}

void openBetRangeBalloon(std::uint32_t minBet, std::uint32_t maxBet)
{
    if (ObjectGameFrame* game = gameFrame()) {
        // The range is filled in before the balloon opens; closeBetRangeBalloon undoes the two in
        // the same order.
        game->showBetRange(minBet, maxBet);
        game->openBalloon(1);
    }
}

void closeBalloon0()
{
    if (ObjectGameFrame* game = gameFrame())
        game->closeBalloon(0);
}

void openInfoBalloons()
{
    ObjectGameFrame* game = gameFrame();
    ObjectButtomFrame* bottom = bottomFrame();
    // Each frame is tested on its own, so a missing one does not stop the other's balloon. The
    // close and hide variants work the same way.
    if (game != nullptr)
        game->openInfoBalloon();
    if (bottom != nullptr)
        bottom->openBankAppear();
}

void closeInfoBalloons()
{
    ObjectGameFrame* game = gameFrame();
    ObjectButtomFrame* bottom = bottomFrame();
    if (game != nullptr)
        game->closeInfoBalloon();
    if (bottom != nullptr)
        bottom->closeBankAppear();
}

void hideInfoBalloons()
{
    ObjectGameFrame* game = gameFrame();
    ObjectButtomFrame* bottom = bottomFrame();
    if (game != nullptr)
        game->hideInfoBalloon();
    if (bottom != nullptr)
        bottom->hideBankAppear();
}

void closeBetRangeBalloon()
{
    if (ObjectGameFrame* game = gameFrame()) {
        game->closeBalloon(1);
        game->hideBetRange();
    }
}

bool isBalloon1Shown()
{
    ObjectGameFrame* game = gameFrame();
    return game != nullptr && game->isBalloonShown(1);
}

bool isBalloon0Shown()
{
    ObjectGameFrame* game = gameFrame();
    return game != nullptr && game->isBalloonShown(0);
}

void setBankSquareButtonOff()
{
    if (ObjectButtomFrame* bottom = bottomFrame())
        bottom->setButtonVisible(0, false);
}

// Resets the setting manager but does not close the setting window; closeSetting does both, which
// is why yieldToMedalBank calls it as well.
void closeServicePanels()
{
    if (ObjectGameFrame* game = gameFrame()) {
        game->hideBetRange();
        game->hideBalloon(0);
        game->hideBalloon(1);
    }
    if (parts().help != nullptr)
        parts().help->resetIdleCounters();
    if (parts().gameSetting != nullptr)
        parts().gameSetting->reset();
    hideInfoBalloons();
}

} // namespace app
