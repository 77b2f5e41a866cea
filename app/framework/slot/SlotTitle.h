// What the common slot flow asks of a slot title and of the cabinet under it.
#pragma once

#include <cstdint>

#include "framework/slot/SlotDisplayWait.h"

namespace app {

class GameMode;
class SlotTitle;

// Leaf modes of a slot title's tree, named prefix + entry ("ModeZPR_" + "SlotSpin").
enum class SlotMode : std::uint32_t {
    Loading, Warning, Logo, AdvertiseWait, DemoSlotSpin, BetStartRecept, SlotSpin, Feature, DemoFeature,
    GameResult, Payout, AttendantPay, DupSelect, DupPlayerSelect, DupStopSpin, Count
};

// Logical panel inputs and lamps the flow reads and lights.
namespace slot_input {
constexpr std::int32_t Payout = 0, Select1 = 1, Select2 = 2, Select3 = 3, Select4 = 4, Select5 = 5, Start = 6,
                       Soft31 = 31, Soft32 = 32, Soft33 = 33, Soft34 = 34, Soft35 = 35, TouchAnywhere = 46,
                       ZoneLeft = 181, ZoneMiddle = 182, ZoneRight = 183, ResetKey = 153, PayoutRequest = 160,
                       Service = 162;
constexpr std::int32_t LampPayout = 0, LampStart = 6; // lamps 1..5 are SELECT 1..5
}

// Block-0 money, the operator settings and the hopper, as the flow sees them. Credits are
// at the current rate; h is hundredths of a medal.
class SlotCabinet {
public:
    virtual ~SlotCabinet() = default;

    virtual std::uint32_t credits() const = 0;
    virtual std::uint32_t creditMedals() const = 0; // whole medals
    virtual std::uint32_t creditHundredths() const = 0;
    virtual std::uint32_t rate() const = 0; // h per credit
    virtual std::uint32_t lines() const = 0;
    virtual std::uint32_t betPerLine() const = 0;
    virtual void setLinesAndBet(std::uint32_t lines, std::uint32_t bet) = 0;
    virtual std::uint32_t gameWin() const = 0; // value 13
    virtual void setGameWin(std::uint32_t v) = 0;
    virtual std::uint32_t lastWin() const = 0; // value 17
    virtual void setLastWin(std::uint32_t v) = 0;
    virtual std::uint8_t handPayCause() const = 0;
    virtual std::uint32_t exchangeCoins() const = 0;
    virtual void setBetValues(std::uint32_t betMode, std::uint32_t fieldA, std::uint32_t fieldB) = 0;

    virtual bool hasPlayableCredit() const = 0;
    virtual bool exceedsCreditLimit(std::uint32_t credits) const = 0;
    virtual bool isPayoutAvailable() const = 0;
    virtual bool isAboveMaxMedals() const = 0;
    virtual bool runStartupChecks() = 0;
    virtual void requestBackupSave() = 0;
    // At the title's start: the title's settings on the cabinet's screens and panel. The current
    // credit rate is kept while the settings allow it, so a resumed game settles at its own rate.
    virtual void applyTitleSettings() = 0;
    // Before a demonstration: the first credit rate the title's setting allows becomes current.
    virtual void applyCreditRateSetting() = 0;
    virtual void setBetButtonTexts(std::uint32_t bet) = 0;
    virtual void setButtonText(std::uint32_t display, const char* eightChars) = 0;
    virtual void setLamp(std::int32_t lamp, std::int32_t mode) = 0; // 0 off, 1 on, 2 blink
    virtual void playCueByName(const char* cue) = 0;
    virtual bool isCuePlayingByName(const char* cue) const = 0;
    virtual void stopCueByName(const char* cue) = 0;

    // Operator settings (block 1) and the title's own (Setting block).
    virtual std::uint32_t hopperSize() const = 0;
    virtual std::uint32_t hopperSizeMode() const = 0;
    virtual std::uint32_t hopperLimit() const = 0;
    virtual bool payoutInterrupt() const = 0;
    virtual bool freePlay() const = 0;
    virtual bool doubleUpOn() const = 0;
    virtual std::uint32_t doubleUpTryLimit() const = 0;
    virtual std::uint32_t minBet() const = 0;
    virtual std::uint32_t maxBet() const = 0;

    // The hopper on the I/O board.
    virtual bool startPayout(std::uint16_t medals) = 0;
    virtual void requestPayoutStop() = 0;
    virtual bool isHopperRunning() const = 0;
    virtual std::uint16_t payoutRemaining() const = 0;
    virtual std::uint16_t paidCount() const = 0;

    // The cabinet's own services of the waiting modes (coin exchange, help, game setting,
    // medal bank, demo presets); true while one of them takes the frame. Bet reception sets
    // state to 1 when the credit no longer allows play and to 2 after it booked a hand pay
    // through the title, else 0. A cabinet without them answers false and leaves state 0.
    virtual bool betReceptionServices(std::uint32_t& state, SlotTitle& title)
    {
        (void)title;
        state = 0;
        return false;
    }
    virtual bool advertiseServices() { return false; }
    // Closes the help and game-setting panels when the attract wait leaves.
    virtual void closeServicePanels() {}

    // The cabinet's screen objects that every title's scenes hold, found by class name on the
    // current screen; a cabinet or screen without them does nothing and reports Absent.
    // Game frame: soft buttons by logical id 0..10; shown = the double-up's animated face set,
    // hidden = the normal faces.
    virtual void setSoftButtonsShown(bool /*shown*/) {}
    virtual void setSoftButtonEnabled(std::uint32_t /*logical*/, bool /*on*/) {}
    virtual void playSoftButtonEffect(std::uint32_t /*logical*/) {}
    // Bottom frame: the win panel, its button display 0, the extra displays (2 the paid or
    // counted credits, 3 the counted win) and their values.
    virtual void setBottomPanelOpen(bool /*open*/) {}
    virtual void setBottomButtonDisplayShown(bool /*shown*/) {}
    virtual void clearBottomExtraDisplays() {}
    virtual void showBottomValue(std::uint32_t /*display*/, std::uint32_t /*value*/) {}
    // The frame animation of a game in play and of a big win (off: back to idle).
    virtual void setBottomPlayAnimation(bool /*on*/) {}
    // The big-win show over both screens.
    virtual void startBigWinShow(std::uint32_t /*win*/) {}
    virtual void endBigWinShow() {}
    virtual DisplayState bigWinState() { return DisplayState::Absent; }
    // Bet reception and the spin: the help window's open test, the soft buttons on their help
    // faces, the setting frame closed at once on the current rate, the coin exchange closed
    // (quiet: its state only; else also its window hidden and its reel cue stopped) and the
    // medal bank's idle time-out restarted.
    virtual bool isHelpOpen() const { return false; }
    virtual void showSoftButtonHelpFaces() {}
    virtual void closeSettingFrame() {}
    virtual void closeCoinExchange(bool /*quiet*/) {}
    virtual void resetMedalBankTimeout() {}

    // Attract, result and pay-out screens.
    // A bottom-frame display back from its held value to the credit routine's own.
    virtual void hideBottomDisplay(std::uint32_t /*display*/) {}
    virtual void stopAllCues() {}
    // The warning object's page and maker logo (its cue "ORBEK" with it). The starts answer
    // whether the object was there and ready, so that its end can be waited on.
    virtual bool showWarningPage() { return false; }
    virtual DisplayState warningPageState() { return DisplayState::Absent; }
    virtual void hideWarningPage() {}
    virtual bool startMakerLogo() { return false; }
    virtual DisplayState makerLogoState() { return DisplayState::Absent; }
    virtual void endMakerLogo() {}
};

// One slot title's rules, as the common modes call them (Zephyr's game operations and its
// twins). A title answers for the objects of its screen; the flow never reaches them.
class SlotTitle {
public:
    virtual ~SlotTitle() = default;

    virtual SlotCabinet& cabinet() = 0;
    virtual const char* modeName(SlotMode mode) const = 0;
    // The scenes a playing mode updates and draws, closed by a null.
    virtual const char* const* playScenes() const = 0;
    virtual std::uint32_t fieldA() const = 0; // largest bet
    virtual std::uint32_t fieldB() const = 0; // line count
    virtual std::uint32_t betMode() const = 0;
    virtual std::uint32_t betTextValue() const = 0; // "BET %d"

    virtual void setupDemoPresets() = 0;
    virtual void restoreLastGame() = 0; // the core again holds the stored game
    virtual void startGame() = 0;
    // The drawn game's win in credits (the spin mode's count-up) and whether its feature plays.
    virtual std::uint32_t spinWin() = 0;
    virtual bool isFeatureTriggered() = 0;
    virtual SlotMode chooseAfterWinMode() = 0;
    virtual void playDemoGame() = 0; // the next demonstration outcome into the core
    // The attract presentation. A title without these objects keeps the defaults: nothing is
    // shown and the modes keep to the nominal lengths (SlotDisplayWait.h).
    // The title logo, the last result's winning cells animated and the upper screen's id
    // panel shown; true when the logo was there and ready, so that its end can be waited on.
    virtual bool playLogo() { return false; }
    virtual DisplayState logoState() { return DisplayState::Absent; }
    virtual void stopLogo() {} // the id panel hidden too
    virtual void playIdleSmoke() {}
    virtual void animateWinningCells() {} // the last result's
    // The demonstration's screen: pools at their seeds, the demo bet's lines, win and bonus
    // displays cleared, the logo stopped, the upper advertisement running.
    virtual void showDemoDisplays() {}
    // The progressive amounts of the current rate, at once (the logo and the attract wait).
    virtual void showProgressiveAmounts() {}
    virtual std::uint32_t demoSpinMusic() { return 0; } // the sound id of the demo spin's music
    // The demo game's win in credits, at the demo's lines and bet (fieldB lines of fieldA).
    virtual std::uint32_t demoWin() { return spinWin(); }
    // The title's own reel stop (its spin event), started with a spin: false when the title has
    // none, and the flow stops the reels on its fixed frame counts. START asks it to skip: true
    // when every reel now stands, false when some still stop on their own (a long wait ahead).
    virtual bool startReelStop() { return false; }
    virtual bool skipReelStop() { return true; }
    virtual bool isReelStopDone() { return true; }

    // Double-up.
    virtual std::uint32_t dupStake() const = 0;
    virtual std::uint32_t dupBanked() const = 0;
    virtual std::uint32_t dupTries() const = 0;
    virtual std::uint8_t dupPick() const = 0;
    virtual void setDupPick(std::uint8_t pick) = 0;
    virtual void startDoubleUpRound(bool half) = 0;
    // The try's outcome from the restored double-up slot: comparison (2 win, 1 push, 0 lose),
    // line bonus and new amount.
    virtual void dupOutcome(std::uint32_t& comparison, std::uint32_t& lineBonus, std::uint32_t& amount) = 0;
    virtual void settleDoubleUpRound() = 0;
    virtual void restoreDoubleUpReels() = 0;
    // Which reels of the double-up slot show what: the dealer's card, the cards of LEFT, MIDDLE
    // and RIGHT, and the reels that stop with the dealer's.
    struct DupReelLayout {
        std::uint32_t dealer = 0;
        std::uint32_t picks[3] = {1, 2, 3};
        std::uint32_t fillers[5] = {4};
        std::uint32_t fillerCount = 1;
    };
    virtual DupReelLayout dupReelLayout() const { return {}; }

    // Booking.
    virtual void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) = 0;
    virtual void recordFeatureMeters() = 0;
    virtual void recordDoubleUpMeters() = 0;
    virtual void recordGameMeters(bool paidByAttendant) = 0;
    virtual void completeAttendantPay() = 0;

    // Screen hooks; a title without the objects does nothing.
    virtual void showMessage(std::uint32_t id, std::uint32_t a = 0, std::uint32_t b = 0) = 0;
    virtual void restoreMainDisplay() = 0;
    virtual void clearWinDisplays() = 0;
    virtual void idleWinPresentation(bool reset) = 0;
    virtual void playSound(std::uint32_t id) = 0;
    virtual void stopSound(std::uint32_t id) = 0;

    // The double-up's displays: the backdrop with its dealer and meter, the double-up pay table,
    // the title plate and the reels' white overlay. A title without them keeps these defaults
    // and the double-up's waits run on their frame counts.
    enum class DupScreen : std::uint8_t {
        Enter,      // backdrop and pay table slide in, plate shown, overlay fades in (0.3 s)
        EnterReels, // reels from the double-up slot, overlay fades out (0.3 s)
        EnterDone,  // the plate leaves
        Leave,      // backdrop and pay table slide out, main backdrop reset, overlay in (0.1 s)
        LeaveReels, // reels from the main slot, overlay out (0.1 s), the bonus reels again
    };
    virtual void driveDupScreen(DupScreen) {}
    // What a double-up mode puts on screen when it starts.
    enum class DupView : std::uint8_t {
        // The choice before any try: the main pay table shown, the backdrop hidden, the
        // double-up pay highlights cleared, the reels at the main slot's stops with their wins.
        ChoiceMain,
        // The choice after a try: the main pay table shown, the backdrop standing, the main
        // backdrop's second change selected, the double-up pay table shown, the reels at the
        // double-up slot's stops.
        ChoiceStanding,
        // The pick and the reveal: the main backdrop's second change selected and stopped, the
        // double-up pay table shown, the backdrop standing with its track stopped, the dealer
        // reset, the meter's win displays stopped.
        PickStanding,
    };
    virtual void showDupView(DupView) {}
    // The slides started by Enter or Leave, both together.
    virtual DisplayState dupSlideState() { return DisplayState::Absent; }
    // Meter amounts (0 the stake, 1 the first stake, 2 twice the stake, 3 the banked amount) and
    // the double-up pay values for the stake (at most 100000 each).
    virtual void showDupMeters() {}
    // The dealer plays the entry of the dealer's card (the main backdrop's second change and
    // the backdrop's standing track with it); its loop alone; back to idle.
    virtual void playDupDealer() {}
    virtual void showDupDealerLoop() {}
    virtual void resetDupDealer() {}
    // One meter amount at once (0 the stake, 1 the first stake, 2 twice the stake, 3 banked).
    virtual void setDupMeter(std::uint32_t /*amount*/, std::uint32_t /*value*/) {}
    // The meter's win display k (0 the stake's, 2 twice the stake's) blinking; all stopped.
    virtual void showDupMeterWin(std::uint32_t /*k*/) {}
    virtual void stopDupMeterWin() {}
    // The pick marker of the chosen reel (pick 1 LEFT .. 3 RIGHT).
    virtual void playDupPickMarker(std::uint8_t /*pick*/) {}
    // The line bonus: the backdrop's flash, and the pay row that the double-up line won lit.
    virtual void playDupFlash() {}
    virtual void highlightDupLineBonusRow() {}
    virtual void clearDupPayHighlights() {}
    // The double-up reels of a try: the slot back on the previous try's stops, the reels built
    // from it at those stops, the slot on the current try's stops again, the symbols still, every
    // reel spinning, the stop sounds of the dealer's and the players' reels set. Without reels
    // the slot is only restored on the current try's stops.
    virtual void spinDupReels() { restoreDoubleUpReels(); }
    // A reel's stop at the double-up slot's stop, and its state: Ended when it rests, Running
    // while it moves, Absent or NotReady without a ready symbol object (SlotDisplayWait.h).
    virtual void requestDupReelStop(std::uint32_t /*reel*/) {}
    virtual DisplayState dupReelState(std::uint32_t /*reel*/) { return DisplayState::Absent; }

    // Bet reception's screen: a look-up mark (the bottom frame's, or the game frame's of a
    // kind), both hidden with the help and game-setting panels closed, a game-frame soft
    // button's flash, and the displays that follow a changed game setting (checked every frame).
    virtual void showLookUpMark(bool /*gameFrame*/, std::uint32_t /*kind*/) {}
    virtual void hideLookUpMarks() {}
    virtual void flashGameFrameButton(std::uint32_t /*button*/) {}
    virtual void refreshChangedSettings() {}
    // The idle win presentation of the attract wait and bet reception: each line shown with its
    // pay as the message.
    virtual void idleWinPresentationWithMessage(bool reset) { idleWinPresentation(reset); }
    // The displays that follow a bet the player applied (the progressive state of the new
    // total, the line indicators, the pays times the bet), what leaving bet reception clears
    // (the bet lines and their win, the win displays, the back smoke), the spin's bet lines, the
    // spin's music (the demo's choice unless the title has its own) and the sounds of the
    // symbols that a finished spin won with.
    virtual void showAppliedBet() {}
    virtual void leaveBetReception() {}
    virtual void showSpinBetLines() {}
    virtual std::uint32_t spinMusic() { return demoSpinMusic(); }
    virtual void playWinSymbolSounds() {}

    // Attract, result and pay-out screens.
    // The scenes the logo and the demo show besides playScenes (the advertisements), closed by
    // a null; none by default.
    virtual const char* const* advertScenes() const { return nullptr; }
    // The reels at rest on the core's stops: the settling modes' screens, also after a resume.
    virtual void showReelsAtStops() {}
    // The title's reel stop given up (its spin event released): a demo left in mid-spin must not
    // go on stopping reels under the next mode's screen.
    virtual void endReelStop() {}
};

} // namespace app
