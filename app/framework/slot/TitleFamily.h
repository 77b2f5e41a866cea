// What every title's shared modes ask of the title and of the cabinet under it.
#pragma once

#include <cstdint>

#include "framework/screen/BottomMessagePlace.h"
#include "framework/slot/SlotDisplayWait.h"

namespace app {

class FamilyTitle;

// Leaf modes of a title's tree, named prefix + entry ("ModeZPR_" + "SlotSpin"). A card title
// names only the family's (Loading, Warning, Logo, AdvertiseWait, Payout, AttendantPay).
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
    // Block 0's total bet by its bet mode: lines x bet, the bet alone, or bet x the lines' factor.
    virtual std::uint32_t totalBet() const = 0;
    virtual void setLinesAndBet(std::uint32_t lines, std::uint32_t bet) = 0;
    virtual std::uint32_t gameWin() const = 0; // value 13
    virtual void setGameWin(std::uint32_t v) = 0;
    virtual std::uint32_t lastWin() const = 0; // value 17
    virtual void setLastWin(std::uint32_t v) = 0;
    virtual std::uint8_t handPayCause() const = 0;
    virtual std::uint32_t exchangeCoins() const = 0;
    virtual void setBetValues(std::uint32_t betMode, std::uint32_t fieldA, std::uint32_t fieldB) = 0;
    // The title's MIN BET in credits, kept beside the bet values for the credit routine's
    // playable-credit test (a credit below it and below one medal allows no game).
    virtual void setMinBet(std::uint32_t /*credits*/) {}

    virtual bool hasPlayableCredit() const = 0;
    virtual bool exceedsCreditLimit(std::uint32_t credits) const = 0;
    virtual bool isPayoutAvailable() const = 0;
    virtual bool isAboveMaxMedals() const = 0;
    virtual bool runStartupChecks() = 0;
    virtual void requestBackupSave() = 0;
    // The backup write-back that will store a change made now, and whether write-back n and
    // every one before it are durable. A cabinet without a writer stores at once.
    virtual std::uint64_t nextWriteBack() const { return 0; }
    virtual bool isStoredThrough(std::uint64_t /*n*/) const { return true; }
    // At the title's start: the title's settings on the cabinet's screens and panel. The current
    // credit rate is kept while the settings allow it, so a resumed game settles at its own rate.
    virtual void applyTitleSettings() = 0;
    // Before a demonstration: the first credit rate the title's setting allows becomes current.
    virtual void applyCreditRateSetting() = 0;
    virtual void setBetButtonTexts(std::uint32_t bet) = 0;
    virtual void setButtonText(std::uint32_t display, const char* eightChars) = 0;
    virtual void setLamp(std::int32_t lamp, std::int32_t mode) = 0; // 0 off, 1 on, 2 blink
    // Every lamp's blink starts again, so the lamps a mode blinks light at once.
    virtual void restartBlinkPhases() {}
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
    virtual bool betReceptionServices(std::uint32_t& state, FamilyTitle& title)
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
    // The double-up pick's faces: soft buttons 2 to 4 name SELECT 2 to 4 as LEFT, MIDDLE and
    // RIGHT, and the title's pickable reels are labelled so; setSoftButtonsShown leaves them.
    virtual void showPickSoftButtons() {}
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

// The per-title values the family's modes read: SELECT 4's "BET %d", the bottom-frame message
// ids of the family's screens (the titles number their messages differently) and the place the
// bottom frame prints them.
struct FamilyRow {
    std::uint32_t betText;
    std::uint32_t msgPlayTo;    // "PLAY %d TO %d CREDITS" with "GAME OVER" and "INSERT MEDALS"
    std::uint32_t msgAttendant; // "PLEASE CALL ATTENDANT"
    std::uint32_t msgThankYou;  // "THANK YOU FOR PLAYING"
    // Where a touch or the RESET KEY leaves the logo for (a card title goes straight to its bets).
    SlotMode logoTouchLeadsTo = SlotMode::AdvertiseWait;
    // Where the bottom frame prints the title's message lines: clear of the title's own panels.
    BottomMessagePlace messagePlace = {};
};

// A title as the family's modes (loading, warning, logo, the wait of a title that takes no
// bets, pay-out, hand pay) see it: its names, its row, its bookings and its screen hooks. The
// slot titles' SlotTitle extends it; a card title answers only this.
class FamilyTitle {
public:
    virtual ~FamilyTitle() = default;

    virtual SlotCabinet& cabinet() = 0;
    virtual const char* modeName(SlotMode mode) const = 0;
    // The scenes a playing mode updates and draws, closed by a null.
    virtual const char* const* playScenes() const = 0;
    virtual const FamilyRow& familyRow() const = 0;
    // The title's view of its screen objects, refreshed when a mode loads and starts.
    virtual void refreshObjects() {}
    // Loading: block 0's bet values for the title, the demo presets and the stored game back
    // in the core. A title without a core yet keeps these empty.
    virtual void prepareBetValues() {}
    virtual void setupDemoPresets() {}
    virtual void restoreLastGame() {}

    // Booking.
    virtual void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) = 0;
    virtual void completeAttendantPay() = 0;

    // Screen hooks; a title without the objects does nothing.
    virtual void showMessage(std::uint32_t id, std::uint32_t a = 0, std::uint32_t b = 0) = 0;
    virtual void restoreMainDisplay() {}
    virtual void idleWinPresentation(bool /*reset*/) {}
    // The attract presentation. A title without these objects keeps the defaults: nothing is
    // shown and the modes keep to the nominal lengths (SlotDisplayWait.h).
    // The title logo, the last result's winning cells animated and the upper screen's id
    // panel shown; true when the logo was there and ready, so that its end can be waited on.
    virtual bool playLogo() { return false; }
    virtual DisplayState logoState() { return DisplayState::Absent; }
    virtual void stopLogo() {} // the id panel hidden too
    virtual void playIdleSmoke() {}
    // The progressive amounts of the current rate, at once (the logo and the attract wait).
    virtual void showProgressiveAmounts() {}
    // The scenes the logo and the demo show besides playScenes (the advertisements), closed by
    // a null; none by default.
    virtual const char* const* advertScenes() const { return nullptr; }
    // The last result at rest: the settling modes' screens, also after a resume.
    virtual void showReelsAtStops() {}
};

} // namespace app
