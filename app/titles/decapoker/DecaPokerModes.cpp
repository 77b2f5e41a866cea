// Deca poker's own modes: the attract wait, the bet and schedule choice, deal and holds, the judge, the result and the demonstration.
#include "decapoker/DecaPokerModes.h"
#include "decapoker/DecaModeIds_c.h"

#include <cstring>
#include <string_view>

#include "cabinet/BackupCommon.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/TitleBackupBlocks.h"
#include "decapoker/DecaHandSet.h"
#include "decapoker/DecaPokerOperations.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/DecaPokerTitle.h"
#include "decapoker/GameLogicDCP.h"
#include "framework/GameEventManager.h"
#include "framework/Screen.h"
#include "framework/slot/LookUpMark.h"
#include "framework/slot/SlotDisplayWait.h"

namespace app {

namespace {

using namespace deca_ids;
namespace in = slot_input;
// Runs one game of poker as a chain of modes, each a step machine that update() moves once a
// frame. Money, cards and results live outside the modes, in the cabinet, the game core and the
// backup blocks, so a mode can be entered again after a power cut and go on from what is stored.
// The attract wait leads to the bet reception or the demonstration; from the bet on, a game passes
// through holds, judge and result and returns to the bet or the attract wait. The schedule choice
// is a flag in the core which the attract wait and the bet reception both answer. The
// demonstration borrows the live hands and has to put the stored ones back before it leaves.
constexpr std::int32_t kBetDown = 31, kBetUpSoft = 32, kChoice = 34, kKeepChoice = 46, kZoneFirst = 181,
                       kDeucesPanel = 188, kFourKindPanel = 189;

// At 30 frames a second both limits are 60 seconds. An open choice sets the idle count to 900, so
// after it closes the demonstration is still 900 frames, or 30 seconds, away.
constexpr std::uint32_t kChoiceTimeout = 1800, kIdleFrames = 1800, kChoiceIdleHold = 900;
// Frames at 30 a second: a hand's reveal by deal speed when the card display is absent, the
// waits on a shown winning hand by tier (START ends them from frame 41 on), the card actions.
constexpr std::uint32_t kRevealFrames[3] = {20, 12, 4};
// Used as (wait + 2) * 5, the least frames for the five cards of the first deal: 25, 15 and 10 for
// speeds 0, 1 and 2.
constexpr std::uint32_t kDealWait[3] = {3, 1, 0};
constexpr std::uint32_t kSkipFrom = 41, kCardActionShortFrames = 28, kCardActionLongFrames = 70;
// Whole multiples of the total bet: a win of 99 on a bet of 10 divides to 9 and stays below it,
// 100 reaches it.
constexpr std::uint32_t kBigMultiple = 10;

// The result indexes the three-entry wait tables, so it has to stay in 0..2.
std::uint32_t dealSpeed()
{
    auto b = DecaPokerTitle::blocks();
    const std::uint32_t s = b ? b->title.data()[dcp_common::DealSpeed] : 1;
    // A stored byte of 3 or more falls back to 1, the same speed used when there are no backup
    // blocks.
    return s < 3 ? s : 1;
}

// At 30 frames a second about 21, 12 and 2 seconds. Tiers 0 and 1 would also get 50, but the judge
// waits only on hands of tier 2 and up.
std::uint32_t tierWait(std::uint32_t tier) { return tier >= 4 ? 620 : tier == 3 ? 350 : 50; }

// The demonstration's game by schedule: first deal, hold list and per hand the drawn codes.
struct DemoGame {
    // Positions count from 0. With holds 1, 2, 3 the finals carry 0 at those three positions and
    // the new cards at positions 0 and 4; a hold of -1 is an empty slot.
    std::uint8_t first[5];
    std::int32_t holds[5];
    std::uint8_t finals[10][5];
};
// Indexed by the core's schedule number, so the order of the two games must follow that of the
// schedules.
constexpr DemoGame kDemo[2] = {
    {{47, 10, 11, 12, 22},
     {1, 2, 3, -1, -1},
     {{9, 0, 0, 0, 0}, {0, 0, 0, 0, 9}, {27, 0, 0, 0, 40}, {8, 0, 0, 0, 14}, {6, 0, 0, 0, 2}, {38, 0, 0, 0, 51},
      {13, 0, 0, 0, 27}, {14, 0, 0, 0, 0}, {0, 0, 0, 0, 9}, {9, 0, 0, 0, 0}}},
    {{48, 10, 1, 12, 18},
     {1, 3, -1, -1, -1},
     {{9, 0, 11, 0, 0}, {11, 0, 9, 0, 0}, {36, 0, 23, 0, 49}, {8, 0, 11, 0, 9}, {6, 0, 2, 0, 1}, {36, 0, 49, 0, 20},
      {14, 0, 1, 0, 51}, {51, 0, 9, 0, 13}, {11, 0, 9, 0, 0}, {9, 0, 11, 0, 0}}},
};

} // namespace

// ---- Shared ---------------------------------------------------------------------------------

DecaPokerTitle& DecaFlowMode::deca() { return static_cast<DecaPokerTitle&>(title()); }

void DecaFlowMode::showTable(bool revealed) { deca().showTable(revealed); }

// Only marks the choice as open in the core and shows the panel; the calling mode must then run
// updateScheduleChoice() every frame until it returns false. Returns false, with nothing changed,
// when there is no core.
bool DecaFlowMode::openScheduleChoice()
{
    GameLogicDCP* core = DecaPokerTitle::core();
    if (core == nullptr)
        return false;
    core->setSelectingSchedule(true);
    deca().openChoicePanel();
    deca().playSound(kButton);
    cab().closeServicePanels();
    choiceFrames_ = 0;
    return true;
}

// Ends in one of three ways: a schedule is taken, the choice is cancelled, or it times out. Each
// of them clears the selecting flag, which is what stops the modes from calling this again.
bool DecaFlowMode::updateScheduleChoice()
{
    GameLogicDCP* core = DecaPokerTitle::core();
    auto b = DecaPokerTitle::blocks();
    if (core == nullptr || !b || !core->isSelectingSchedule())
        return false;
    const std::int32_t chosen = hit(kDeucesPanel) ? 0 : hit(kFourKindPanel) ? 1 : -1;
    if (chosen >= 0) {
        // The schedule is switched before the bet is read, because currentSet() below must be the
        // hand set of the new schedule.
        core->setSchedule(std::uint32_t(chosen));
        b->title.data()[dcp_common::Schedule] = std::uint8_t(chosen);
        // The set's bet level counts from 0 and the bet from 1, so level 0 gives a bet of 1.
        b->common.setBet(core->currentSet().getBetLevel() + 1);
        // Both values are zeroed whenever a bet is placed or a game starts, and taking a schedule
        // changes the bet too.
        b->common.setValue13(0);
        b->common.setValue17(0);
        deca().chooseOnPanel(std::uint32_t(chosen));
        showTable();
        deca().playSound(kFix);
        core->setSelectingSchedule(false);
        return false;
    }
    // The choice button that opened the panel also closes it. A time-out ends it the same way,
    // with the old schedule and bet kept.
    if (hit(kChoice) || choiceFrames_ >= kChoiceTimeout) {
        deca().closeChoicePanel();
        deca().playSound(kCancel);
        core->setSelectingSchedule(false);
        return false;
    }
    // A touch on the keep zone restarts the 60 seconds, so a player reading the panel is not cut
    // off.
    choiceFrames_ = hit(kKeepChoice) ? 0 : choiceFrames_ + 1;
    return true;
}

void DecaFlowMode::announceFirstHand()
{
    GameLogicDCP* core = DecaPokerTitle::core();
    if (core == nullptr)
        return;
    std::uint32_t marks[5] = {};
    // Hand 0 stands for the deal here. Class 0 is no win, and its marks are wiped so that none are
    // shown on a losing hand.
    const std::uint32_t cls = core->currentSet().handResult(0, marks);
    if (cls == 0)
        std::memset(marks, 0, sizeof marks);
    deca().showDealtCards(marks);
    if (cls == 0)
        return;
    deca().showDealtClass();
    // The class at which the higher sound begins depends on the schedule: class 4 plays the high
    // sound with deuces wild and the low one otherwise.
    const std::uint32_t low = core->schedule() == kDeucesWild ? 3 : 5;
    deca().playSound(cls < low ? kDealtWinLow : kDealtWinHigh);
}

// Must be called every frame with the same hand until it returns true. The first call starts the
// draw, later calls wait for it, and drawing_ tells the two apart; a caller that drops a draw
// halfway has to clear drawing_ itself.
bool DecaFlowMode::drawStep(std::uint32_t hand, std::uint32_t speed)
{
    if (!drawing_) {
        // The return value picks the wait: the card display's own report when the hand is shown
        // there, a frame count when it is not.
        drawShown_ = deca().drawHand(hand, speed == 2);
        drawing_ = true;
        drawFrames_ = 0;
        return false;
    }
    ++drawFrames_;
    // Without the display at speed 1 the hand counts as turned when drawFrames_ reaches 12, on the
    // thirteenth call including the one that started it.
    if (drawShown_ ? !deca().isHandDealt(hand) : drawFrames_ < kRevealFrames[speed < 3 ? speed : 1])
        return false;
    drawing_ = false;
    return true;
}

std::uint32_t DecaFlowMode::announce(std::uint32_t hand)
{
    GameLogicDCP* core = DecaPokerTitle::core();
    if (core == nullptr)
        return 0;
    DecaHandSet& set = core->currentSet();
    // The tier alone picks the sound and, in the judge, the length of the wait. Tiers 1 and 2 have
    // one sound per hand, found by adding the hand index to the first id, so those ids must stay
    // consecutive.
    const std::uint32_t tier = set.winTier(set.handClass(hand));
    if (tier >= 4)
        deca().playSound(kFanfareTier4);
    else if (tier == 3)
        deca().playSound(kFanfareTier3);
    else if (tier == 2)
        deca().playSound(kWinHighFirst + hand);
    else if (tier == 1)
        deca().playSound(kWinFirst + hand);
    // Played for each hand, winning or not, on top of any win sound.
    deca().playSound(kMelodyFirst + hand);
    deca().announceHand(hand);
    return tier;
}

// ---- The attract wait -----------------------------------------------------------------------

bool DecaModeAdvertiseWait::load()
{
    setOperationMode(true);
    stopAutoPlay();
    setStartRequest(false);
    lampsOff();
    betTexts();
    choiceFrames_ = 0;
    return true;
}

void DecaModeAdvertiseWait::onStart()
{
    deca().stopSound(kBgmNormal);
    deca().stopSound(kBgmDoubleUp);
    title().showMessage(kPlayToInsert, cab().minBet(), cab().maxBet());
    lockSoftButtons();
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
    showTable();
}

void DecaModeAdvertiseWait::update()
{
    updateLockouts();
    lampsOff();
    // Once a step or a mode change has been asked for, the frame only finishes, so input cannot
    // ask for a second one.
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    // Activity in the cabinet's services restarts the idle minute before the demonstration.
    if (cab().advertiseServices())
        idle_ = 0;
    GameLogicDCP* core = DecaPokerTitle::core();
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        // Left set, the flag would send the bet reception straight into its choice step.
        if (core != nullptr)
            core->setSelectingSchedule(false);
        request(SlotMode::BetStartRecept);
    } else if (core != nullptr && core->isSelectingSchedule()) {
        updateScheduleChoice();
        // Written each frame while the choice is open, so the idle count cannot run out under it.
        idle_ = kChoiceIdleHold;
    } else if (hit(kChoice) && openScheduleChoice()) {
        idle_ = kChoiceIdleHold;
    } else if (isHandPayRequested()) {
        // A hand pay request with no credit left does nothing. The amount is recorded before the
        // mode is changed.
        if (cab().creditHundredths() != 0) {
            title().recordAttendantPay(4, cab().creditHundredths());
            request(SlotMode::AttendantPay);
        }
    } else if (++idle_ >= kIdleFrames) {
        cab().applyCreditRateSetting();
        request(SlotMode::DemoSlotSpin);
    }
    finishFrame();
}

// ---- Bet and schedule -----------------------------------------------------------------------

bool DecaModeBetStartRecept::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    cab().resetMedalBankTimeout();
    return true;
}

void DecaModeBetStartRecept::onStart()
{
    if (!deca().isSoundPlaying(kBgmNormal))
        deca().playSound(kBgmNormal);
    deca().stopSound(kBgmDoubleUp);
    title().showMessage(kPlayTo, cab().minBet(), cab().maxBet());
    showLastWinPanel();
    showTable();
}

// The conditions match those in inputs(), so a lamp is lit only for a button that would be
// accepted. Change both together.
void DecaModeBetStartRecept::lamps()
{
    lampsOff();
    GameLogicDCP* core = DecaPokerTitle::core();
    // All lamps stay off while the schedule choice is open, since the bet buttons are not read
    // then.
    if (core != nullptr && core->isSelectingSchedule())
        return;
    const std::uint32_t credit = cab().credits();
    const std::uint32_t bet = cab().betPerLine();
    cab().setLamp(in::LampStart, credit >= bet * deca_ops::kHands ? 2 : 0);
    cab().setLamp(in::LampPayout, cab().isPayoutAvailable() && !cab().freePlay() ? 1 : 0);
    cab().setLamp(in::Select4, credit >= deca_ops::kMinBetCredit ? 1 : 0);
    cab().setLamp(in::Select5, credit >= deca_ops::kMaxBetPerHand * deca_ops::kHands ? 1 : 0);
}

void DecaModeBetStartRecept::update()
{
    updateLockouts();
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    GameLogicDCP* core = DecaPokerTitle::core();
    const bool choosing = core != nullptr && core->isSelectingSchedule();
    // The rate goes to the sets of all schedules, not just the current one, so a schedule taken
    // later already has it. It is left alone while the help or the choice is on screen.
    if (!cab().isHelpOpen() && !choosing && core != nullptr)
        for (std::uint32_t s = 0; s < kScheduleCount; ++s)
            core->handSet(s).setRateClass(cab().rate());
    std::uint32_t state = 0;
    // The services come before the game's own buttons. When they handle the frame or ask for a
    // mode, no bet or start is read in it.
    const bool handled = cab().betReceptionServices(state, title());
    if (state == 1)
        request(SlotMode::AdvertiseWait);
    else if (state == 2)
        request(SlotMode::AttendantPay);
    if (handled || state != 0) {
        finishFrame();
        return;
    }
    switch (step()) {
    case 1:
        lamps();
        // A choice still marked as open when the mode starts is taken up again instead of being
        // lost.
        setStep(choosing ? 3 : 2);
        break;
    case 2:
        lamps();
        inputs();
        break;
    case 3:
        lamps();
        if (!updateScheduleChoice())
            setStep(2);
        break;
    default:
        break;
    }
    finishFrame();
}

// One chain of else-ifs, so one action at most is taken per frame; with several buttons down the
// earlier branch wins and a bet change comes before START.
void DecaModeBetStartRecept::inputs()
{
    const std::uint32_t credit = cab().credits();
    const std::uint32_t bet = cab().betPerLine();
    const std::uint32_t maxBet = deca_ops::kMaxBetPerHand;
    if (hit(in::Select4) || hit(kBetUpSoft)) {
        // 0 means that the credit is too small for a bet change, and the bet then stays as it is.
        if (const std::uint32_t next = deca_ops::betUp(bet, credit, maxBet); next != 0)
            deca().placeBet(next);
    } else if (hit(kBetDown)) {
        if (const std::uint32_t next = deca_ops::betDown(bet, credit, maxBet); next != 0)
            deca().placeBet(next);
    } else if (hit(in::Select5)) {
        if (credit >= maxBet * deca_ops::kHands)
            deca().placeBet(maxBet);
    } else if (hit(kChoice)) {
        if (openScheduleChoice())
            setStep(3);
    } else if (hit(in::Start) || takeStartRequest()) {
        // The credit is checked here because deca_ops::startGame() subtracts the bet without a
        // check of its own.
        if (credit >= bet * deca_ops::kHands) {
            deca().startGame();
            request(SlotMode::SlotSpin);
        } else {
            // The second argument separates a credit that still covers the minimum bet from one
            // that does not.
            showFrameLookUpMark(true, credit >= cab().minBet() ? 1 : 0);
            cab().playCueByName("SE_WARNING");
        }
    } else if (hit(in::Payout)) {
        if (!cab().freePlay() && cab().isPayoutAvailable())
            request(SlotMode::Payout);
    }
}

// ---- Deal, holds and draw -------------------------------------------------------------------

bool DecaModeGamePlaying::load()
{
    setOperationMode(false);
    lampsOff();
    for (std::uint32_t d = 0; d < 5; ++d)
        cab().setButtonText(d, "HOLD    ");
    return true;
}

void DecaModeGamePlaying::onStart()
{
    // A game cut off after its draw is judged again as drawn: its holds are not taken twice.
    resumedDrawn_ = deca().isDrawn();
    lockSoftButtons();
    title().showMessage(kHoldAndDraw);
    showTable(false);
}

void DecaModeGamePlaying::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    // The cards are already drawn and stored, so the mode goes straight on to the judge without
    // reading holds or START.
    if (resumedDrawn_) {
        request(SlotMode::Feature);
        finishFrame();
        return;
    }
    GameLogicDCP* core = DecaPokerTitle::core();
    switch (step()) {
    case 1:
        if (core != nullptr)
            core->currentSet().refreshHint();
        dealShown_ = deca().dealTable(dealSpeed());
        deca().playSound(kCardDeal);
        setStep(2);
        break;
    case 2:
        // Both conditions must be met: the card display, if used, has turned the hand, and the
        // least time for the speed has passed. Speed 0 therefore waits for frame 26 even when the
        // cards are quicker.
        if ((!dealShown_ || deca().isHandDealt(0)) && frames() > (kDealWait[dealSpeed()] + 2) * 5) {
            announceFirstHand();
            // Holds are stored at each toggle, so those chosen before a power cut appear again
            // here.
            deca().showStoredHolds();
            for (std::int32_t l = in::Select1; l <= in::Select5; ++l)
                cab().setLamp(l, 1);
            cab().setLamp(in::LampStart, 2);
            setStep(3);
        }
        break;
    case 3:
        // The holds are read before START, so one pressed in the same frame still counts for the
        // draw. Button and card zone together make a single toggle.
        for (std::uint32_t i = 0; i < 5; ++i)
            if (hit(in::Select1 + std::int32_t(i)) || hit(kZoneFirst + std::int32_t(i)))
                deca().toggleHold(i);
        if (hit(in::Start)) {
            deca().commitDraw();
            deca().playSound(kCardDecide);
            for (std::int32_t l = in::Select1; l <= in::Select5; ++l)
                cab().setLamp(l, 0);
            setStep(4);
        }
        break;
    case 4:
        request(SlotMode::Feature);
        break;
    default:
        break;
    }
    finishFrame();
}

// ---- The judge ------------------------------------------------------------------------------

bool DecaModeGameJudge::load()
{
    setOperationMode(false);
    lampsOff();
    return true;
}

void DecaModeGameJudge::onStart()
{
    // The whole win is judged before the first hand is shown. The steps that follow only present
    // it, and skipping them cannot change the amount.
    win_ = deca().judgeGame();
    hand_ = 0;
    tier_ = 0;
    lockSoftButtons();
    title().showMessage(kGoodLuck);
    showTable(false);
    deca().showDrawTable(dealSpeed());
    drawing_ = false;
}

bool DecaModeGameJudge::reveal()
{
    tier_ = announce(hand_);
    // Kept apart because the caller advances hand_ right after this, while the lifted hand still
    // has to be dropped later.
    lifted_ = hand_;
    // Tier 1 has a sound but no wait, so the next hand follows at once.
    return tier_ >= 2;
}

void DecaModeGameJudge::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    // The two double-up buttons may also cut the count short, but only with the double-up switched
    // on.
    const bool dupSkip = cab().doubleUpOn() && (hit(in::Select1) || hit(in::Select2));
    switch (step()) {
    case 1:
        setStep(2);
        break;
    case 2:
        // START leaves the current hand's draw wherever it is; step 5 draws that same hand again
        // in full.
        if (hit(in::Start)) {
            setStep(5);
            break;
        }
        if (drawStep(hand_, dealSpeed())) {
            const bool shown = reveal();
            ++hand_;
            if (shown)
                setStep(4);
            else if (hand_ >= DecaHandSet::kHands)
                setStep(6);
        }
        break;
    case 4:
        // A tier 4 hand waits 620 frames, or from frame 41 until START. The delay keeps the press
        // that skipped the draw from skipping the effect too.
        if (frames() >= tierWait(tier_) || (frames() >= kSkipFrom && hit(in::Start))) {
            deca().dropHand(lifted_);
            setStep(hand_ >= DecaHandSet::kHands ? 6 : 2);
        }
        break;
    case 5: {
        bool shown = false;
        // Draws the remaining hands in one frame but stops at the first one of tier 2 or more, so
        // a skip never hides a big hand. After its wait the normal draw resumes, and START can
        // skip again.
        while (hand_ < DecaHandSet::kHands && !shown) {
            deca().drawHand(hand_, true);
            shown = reveal();
            ++hand_;
        }
        // The skip may have come in the middle of a drawStep(); without this the next hand would
        // be waited on but never started.
        drawing_ = false;
        setStep(shown ? 4 : 6);
        break;
    }
    case 6:
        // Set up on the first frame of the step only, or the count would start again every frame.
        if (frames() == 0) {
            if (win_ != 0) {
                count_.start(win_);
                // Small wins count one by one. Above the limit the step is a fifteenth of the win:
                // 3000 would go up by 200.
                count_.setStep(win_ > cab().doubleUpTryLimit() ? win_ / 15 : 1);
                const std::uint32_t bet = cab().totalBet();
                // The test for 0 guards the division.
                if (bet != 0 && win_ / bet >= kBigMultiple)
                    cab().setBottomPlayAnimation(true);
                deca().playSound(kCountUp);
                title().showMessage(kCongratulations);
            } else {
                title().showMessage(kEmpty);
            }
        }
        if (win_ != 0) {
            if (hit(in::Start) || dupSkip)
                count_.finish();
            count_.update();
            cab().showBottomValue(3, count_.shown());
        }
        // With no win the step ends on its first frame, without a count or its closing sound.
        if (win_ == 0 || count_.shown() >= win_) {
            if (win_ != 0) {
                deca().stopSound(kCountUp);
                deca().playSound(kCountUpEnd);
            }
            if (win_ > cab().doubleUpTryLimit()) {
                cab().startBigWinShow(win_);
                setStep(7);
            } else {
                setStep(8);
            }
        }
        break;
    case 7: {
        if (hit(in::Start) || hit(in::Select1) || hit(in::Select2))
            cab().endBigWinShow();
        // A press only asks the show to end; the step is left when the wait helper reports that it
        // is over.
        if (isDisplayWaitOver(cab().bigWinState(), frames(), slot_timing::BigWinShow)) {
            cab().endBigWinShow();
            setStep(8);
        }
        break;
    }
    case 8: {
        // Stored before the mode changes, because the result mode reads its win from there and not
        // from this object.
        cab().setGameWin(win_);
        if (GameLogicDCP* core = DecaPokerTitle::core())
            core->pushPayoutHistory(cab().totalBet(), win_);
        const std::string_view next = deca().afterWinMode(cab().exceedsCreditLimit(win_));
        // Only the double-up's name is tested; any other answer leads to the result.
        request(next == "ModeDCP_DupSelect" ? SlotMode::DupSelect : SlotMode::GameResult);
        break;
    }
    default:
        break;
    }
    finishFrame();
}

// ---- The result -----------------------------------------------------------------------------

bool DecaModeGameResult::load()
{
    setOperationMode(false);
    lampsOff();
    return true;
}

void DecaModeGameResult::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    switch (step()) {
    case 1: {
        if (cab().lastWin() != 0)
            cab().setLastWin(0);
        auto b = DecaPokerTitle::blocks();
        // After a power cut in this mode the game is already booked: only its screens remain.
        const bool booked = b && deca_ops::isGameBooked(*b);
        if (!booked)
            deca().closeDoubleUp();
        const std::uint32_t win = cab().gameWin();
        // Worked out again from the stored win, so a restart in this mode still finds the
        // attendant's route.
        const bool attendant = cab().exceedsCreditLimit(win);
        if (!booked) {
            // The win is in credits and the record takes it times the rate: 500 credits at a rate
            // of 10 are recorded as 5000.
            if (attendant)
                title().recordAttendantPay(1, win * cab().rate());
            deca().recordGameEnd(attendant, win);
        }
        // A win for the attendant leaves at once, without a card action.
        if (attendant) {
            request(SlotMode::AttendantPay);
            break;
        }
        GameLogicDCP* core = DecaPokerTitle::core();
        const std::uint32_t level = core != nullptr ? core->currentSet().getCardActionLevel() : 0;
        if (level == 1 || level == 2)
            deca().showCardAction(level);
        if (level == 1) {
            deca().playSound(kCardActionShort);
            setStep(2);
        } else if (level == 2) {
            deca().playSound(kCardActionLong);
            setStep(3);
        } else {
            // With no card action shown there is nothing to end, so step 4 is left out.
            setStep(5);
        }
        break;
    }
    case 2:
        if (frames() >= kCardActionShortFrames)
            setStep(4);
        break;
    case 3:
        if (frames() >= kCardActionLongFrames)
            setStep(4);
        break;
    case 4:
        deca().endCardAction();
        setStep(5);
        break;
    case 5:
        // Coins waiting for exchange count as a reason to stay with the bet, even at zero credit.
        request(!cab().hasPlayableCredit() && cab().exchangeCoins() == 0 ? SlotMode::AdvertiseWait
                                                                         : SlotMode::BetStartRecept);
        break;
    default:
        break;
    }
    finishFrame();
}

// ---- The test mode -------------------------------------------------------------------------

bool DecaModeTest::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

void DecaModeTest::update()
{
    if (GameEventManager* events = eventManager())
        events->updateAll();
    updateScenes();
    // This mode does not call finishFrame(), so it advances the step counter itself.
    step_.advance();
}

// ---- The demonstration ----------------------------------------------------------------------

bool DecaModeDemo::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

void DecaModeDemo::onStart()
{
    hand_ = holdIndex_ = 0;
    GameLogicDCP* core = DecaPokerTitle::core();
    if (core != nullptr) {
        // A zeroed record with only the first deal filled in, restored as not drawn. The live
        // hands are overwritten, but the backup is not touched.
        std::uint8_t fields[dcp_common::kHandsBytes] = {};
        le::put32(fields, packCards(kDemo[core->schedule()].first));
        restoreHands(core->currentSet(), fields, false);
    }
    title().showMessage(kDemonstration);
    title().playLogo();
    showTable(false);
    // Only the display shows the maximum bet; the player's stored bet stays as it was.
    deca().showAtBet(deca_ops::kMaxBetPerHand);
    // The demonstration deals at speed 0.
    dealShown_ = deca().dealTable(0);
    drawing_ = false;
}

// Must run before each exit that can follow the demonstration's deal: it reloads the hands and the
// double-up deal from the backup, where the player's last game still is.
void DecaModeDemo::endDemo()
{
    title().stopLogo();
    GameLogicDCP* core = DecaPokerTitle::core();
    auto b = DecaPokerTitle::blocks();
    if (core != nullptr && b) {
        const std::uint32_t s = core->schedule();
        // The stored state tells whether the last game was already drawn, so it comes back as it
        // was left.
        restoreHands(core->currentSet(), b->title.data() + dcp_common::first(s),
                     b->title.data()[dcp_common::state(s)] == kDrawnStored);
        restoreDoubleUpDeal(core->doubleUp(), le::get32(b->title.data() + dcp_common::DupDeal));
    }
    showTable();
    cab().stopAllCues();
    // The coin sounds are played after the stop, which would otherwise silence the coin that ended
    // the demonstration.
    if (cab().hasPlayableCredit())
        cab().playCueByName("COININ");
    if (cab().exchangeCoins() > 0)
        cab().playCueByName("SE_100YEN_IN");
}

void DecaModeDemo::update()
{
    updateLockouts();
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    // Tested before the credit. With both in one frame the attract wait is entered, and it passes
    // a credit on to the bet by itself.
    if (hit(in::TouchAnywhere) || on(in::ResetKey)) {
        endDemo();
        request(SlotMode::AdvertiseWait);
        finishFrame();
        return;
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        endDemo();
        request(SlotMode::BetStartRecept);
        finishFrame();
        return;
    }
    GameLogicDCP* core = DecaPokerTitle::core();
    if (core == nullptr) {
        request(SlotMode::Logo);
        finishFrame();
        return;
    }
    DecaHandSet& set = core->currentSet();
    const DemoGame& demo = kDemo[core->schedule()];
    // The steps do not run in number order: 1, 2, 3, then 5 and 6 for the hands, then 4, 7 and 8.
    switch (step()) {
    case 1:
        if ((!dealShown_ || deca().isHandDealt(0)) && frames() > (kDealWait[0] + 2) * 5) {
            announceFirstHand();
            setStep(2);
        }
        break;
    case 2:
        // Three moments for at most three holds. The first game holds 1, 2 and 3 at one-second
        // intervals; the second holds 1 and 3, and its third moment meets -1 and passes.
        if ((frames() == 30 || frames() == 60 || frames() == 90) && holdIndex_ < 5) {
            // Held as the player would: the card lifts and the dealt banner goes.
            // The demonstration plays on the live hands but stores nothing of them.
            const std::int32_t p = demo.holds[holdIndex_];
            if (p >= 0 && !set.isHeld(std::uint32_t(p)) && set.setHold(std::uint32_t(p)))
                deca().showHoldChange(std::uint32_t(p), true);
            ++holdIndex_;
        } else if (frames() == 120) {
            // The same order as deca_ops::commitDraw(), but without storing, so the backup keeps
            // the real game for endDemo().
            set.copyFirstHand();
            for (std::uint32_t h = 0; h < DecaHandSet::kHands; ++h)
                set.setForcedFinal(h, demo.finals[h]);
            set.setForcedFinalFlag(true);
            set.drawHands();
            set.setForcedFinalFlag(false);
            setStep(3);
        }
        break;
    case 3:
        hand_ = 0;
        drawing_ = false;
        deca().showDrawTable(0);
        setStep(5);
        break;
    case 5:
        if (drawStep(hand_, 0)) {
            tier_ = announce(hand_);
            ++hand_;
            if (tier_ >= 2)
                setStep(6);
            else if (hand_ >= DecaHandSet::kHands)
                setStep(4);
        }
        break;
    case 6:
        // A fixed 50 frames whatever the tier, unlike the judge. hand_ has already moved on, so
        // the lifted hand is the one before it.
        if (frames() >= 50) {
            deca().dropHand(hand_ - 1);
            setStep(hand_ >= DecaHandSet::kHands ? 4 : 5);
        }
        break;
    case 4: {
        // A count from 0, one a frame, up to the stored game's judged win.
        const auto b = DecaPokerTitle::blocks();
        const std::uint32_t total = b ? le::get32(b->title.data() + dcp_common::Win) : 0;
        if (frames() >= total)
            setStep(7);
        break;
    }
    case 7:
        // A last pause of 5 seconds on the finished table.
        if (frames() >= 150)
            setStep(8);
        break;
    case 8:
        endDemo();
        request(SlotMode::Logo);
        break;
    default:
        break;
    }
    finishFrame();
}

} // namespace app
