// Regent's bet reception: the bet in steps of five credits, START deals the first game of a bet.
#include "regent/RegentModes.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BetReceptionServices.h"
#include "cabinet/DemoSikomiManager.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectRGN_PayTable.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/RegentRecords.h"

namespace app {

namespace {
// levelWin() counts whole fives of the bet, so steps of five leave no credit of the bet without
// pay. From 15 credits the pay table shows its high-bet state and the larger bet cue sounds.
constexpr std::uint32_t kStep = 5, kHighPayBet = 15;
constexpr std::uint32_t kCueBet = 4, kCueBetLarge = 5;
} // namespace

// minBet_ is read once here, and the checks in update() use this copy.
bool ModeRGN_BetStartRecept::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    cab().resetMedalBankTimeout();
    minBet_ = rgn().minBet();
    return true;
}

void ModeRGN_BetStartRecept::onStart()
{
    cab().setSoftButtonsShown(false);
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(rgn_message::PlayTo, minBet_, RegentTitle::kMaxBet);
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    cab().closeCoinExchange(true);
    // The objects are refreshed before showPayTable() looks the pay table up among them.
    rgn().refreshObjects();
    showPayTable(cab().betPerLine());
}

// The highlight is reset before it is set, so lowering the bet from 15 to 10 removes the high-bet
// display.
void ModeRGN_BetStartRecept::showPayTable(std::uint32_t bet)
{
    ObjectRGN_PayTable* table = rgn().objects().payTable();
    if (table == nullptr)
        return;
    table->setAmounts(bet);
    table->resetHighlight();
    if (bet >= kHighPayBet)
        table->showHighBet();
}

// Every bet change made by a button goes through here. It does not check the bet, so the caller
// must already have limited it to the credit and the maximum. The previous game's win is cleared
// with it.
void ModeRGN_BetStartRecept::applyBet(std::uint32_t bet)
{
    cab().closeServicePanels();
    cab().setLinesAndBet(1, bet);
    cab().setGameWin(0);
    cab().setLastWin(0);
    cab().setBottomPanelOpen(false);
    showPayTable(bet);
    rgn().playCue(bet < kHighPayBet ? kCueBet : kCueBetLarge);
}

// betInfo_ and startInfo_ remember what is on show, so the message object is called only when
// something changes and not on every frame.
void ModeRGN_BetStartRecept::showInfo(bool startValid, std::uint32_t credit, std::uint32_t bet)
{
    ObjectRGN_PlayMessage* m = rgn().objects().playMessage();
    if (m == nullptr)
        return;
    // 0: medals are wanted; 1: SELECT 4 raises the bet; 2: SELECT 5 bets the maximum.
    const std::uint32_t max = RegentTitle::kMaxBet;
    // Credit below the minimum gives 0. Credit for the maximum with a smaller bet gives 2.
    // Everything else gives 1, including a bet already at the maximum.
    const std::int32_t info = credit < minBet_ ? 0 : credit >= max && bet < max ? 2 : 1;
    if (info != betInfo_) {
        betInfo_ = info;
        m->showBetInfo(std::uint32_t(info));
    }
    if (startValid != startInfo_) {
        startInfo_ = startValid;
        startValid ? m->showStartInfo() : m->hideStartInfo();
    }
}

// The order matters: the bet is paid and recorded, the preset is written to the common block, the
// cards are dealt, and the scenario starts from the dealt table. Without a core or blocks it
// returns before any credit is taken.
void ModeRGN_BetStartRecept::startFirstGame()
{
    GameLogicRGN* core = rgn().core();
    auto b = rgn().blocks();
    if (core == nullptr || !b)
        return;
    const std::uint32_t bet = cab().betPerLine();
    b->records.common.subtractCredits(bet);
    beginRegentGame(b->records, std::uint16_t(bet));
    // FREE PLAY's preset menu: a deal of four alike, or a REGAL game (with the joker) at once.
    DemoSikomiManager* menu = demoPresetMenu();
    // Outside FREE PLAY the menu's selection is ignored and the game is dealt normally.
    const std::uint32_t preset = cab().freePlay() && menu ? menu->selection() : 0;
    std::uint8_t* c = b->records.title.data();
    if (preset == 1)
        core->forcedDeal = 7;
    // Level and joker count must be in place before the deal, which reads them from the common
    // block. Both presets start at level 1, and only preset 3 adds the joker. Seat 0 is the
    // player, so an unset start seat becomes computer seat 2.
    if (preset == 2 || preset == 3) {
        c[rgn_common::Level] = 1;
        if (c[rgn_common::StartSeat] == 0)
            c[rgn_common::StartSeat] = 2;
        if (preset == 3)
            c[rgn_common::JokerCount] = 1;
    }
    rgn().deal();
    // Cleared at once so that the forced deal applies to this game only.
    core->forcedDeal = 0;
    if (menu)
        menu->resetSelection();
    core->beginScenario();
    cab().closeCoinExchange(false);
    request(SlotMode::SlotSpin);
    // update() accepts inputs only in step 1, so no second start or bet change can follow while
    // the mode is left.
    setStep(2);
}

// The checks run in order of priority: services, too many medals, hand pay, missing credit, and
// only then the player's buttons. Each branch that ends the frame early still calls finishFrame().
void ModeRGN_BetStartRecept::update()
{
    updateLockouts();
    std::uint32_t serviceState = 0;
    // The services run on every frame, also after the step has moved on, and may take the frame
    // for themselves.
    const bool serviceTookFrame = cab().betReceptionServices(serviceState, title());
    if (serviceState != 0 || serviceTookFrame || step() != 1 || step_.requested() >= 0) {
        if (serviceState == 1)
            request(SlotMode::AdvertiseWait);
        else if (serviceState == 2)
            request(SlotMode::AttendantPay);
        finishFrame();
        return;
    }
    if (cab().isAboveMaxMedals()) {
        title().recordAttendantPay(2, cab().creditHundredths());
        request(SlotMode::AttendantPay);
        setStep(2);
        finishFrame();
        return;
    }
    if (isHandPayRequested() && cab().creditHundredths() != 0) {
        title().recordAttendantPay(4, cab().creditHundredths());
        // Without a hand-pay cause there is nothing for the attendant mode, so the game returns to
        // the attract wait.
        request(cab().handPayCause() != 0 ? SlotMode::AttendantPay : SlotMode::AdvertiseWait);
        setStep(2);
        finishFrame();
        return;
    }
    if (!cab().hasPlayableCredit() && cab().exchangeCoins() == 0) {
        request(SlotMode::AdvertiseWait);
        setStep(2);
        finishFrame();
        return;
    }
    const std::uint32_t min = minBet_, max = RegentTitle::kMaxBet;
    const std::uint32_t credit = cab().credits();
    const std::uint32_t bet = cab().betPerLine();
    // A bet left over from earlier may exceed the credit or lie off the steps of five, so it is
    // tested again on each frame.
    const bool valid = credit >= bet && bet % kStep == 0 && bet >= min && bet <= max;
    // All lamps go off first, so a lamp whose condition has ended does not stay lit.
    lampsOff();
    if (valid)
        cab().setLamp(slot_input::LampStart, 2);
    if (cab().creditHundredths() != 0 && !cab().freePlay())
        cab().setLamp(slot_input::LampPayout, 1);
    if (credit >= min)
        cab().setLamp(slot_input::Select4, 1);
    if (credit >= max)
        cab().setLamp(slot_input::Select5, 1);
    showInfo(valid, credit, bet);

    // The chain handles one input a frame. A start request is not taken while a bet button is hit,
    // so it cannot start a game with a bet that is just changing.
    if (hit(slot_input::Select4) || hit(slot_input::Soft32)) {
        if (credit >= min) {
            // Rounds up to the next multiple of five: 10 and 12 both become 10 + 5 = 15. With a
            // credit of 17 a bet of 15 would go to 20, so it wraps to the minimum.
            std::uint32_t next = (bet / kStep + 1) * kStep;
            if (next > max || next > credit)
                next = min;
            applyBet(next);
        }
    } else if (hit(slot_input::Soft31)) {
        if (credit >= min) {
            // Subtracting 1 first makes an exact multiple drop a whole step: 15 gives 14 / 5 * 5 =
            // 10, and 12 also gives 10. Less than one step above the minimum, the bet wraps to the
            // maximum.
            std::uint32_t next = bet >= min + kStep ? (bet - 1) / kStep * kStep : max;
            // If the credit does not cover that bet, the largest multiple of five it does cover is
            // used, so 17 credits give 15.
            if (credit < next)
                next = std::min(std::max(credit / kStep * kStep, min), max);
            applyBet(next);
        }
    } else if (hit(slot_input::Select5)) {
        if (credit >= max)
            applyBet(max);
    } else if (hit(slot_input::Start) || takeStartRequest()) {
        // A refused start only sounds the warning; no credit is taken and the mode stays.
        if (valid)
            startFirstGame();
        else
            cab().playCueByName("SE_WARNING");
    } else if (hit(slot_input::Payout) && cab().creditHundredths() != 0 && !cab().freePlay()) {
        request(SlotMode::Payout);
        setStep(2);
    }
    finishFrame();
}

} // namespace app
