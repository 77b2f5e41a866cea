// What the common slot flow asks of a slot title and of the cabinet under it.
#pragma once

#include <cstdint>

#include "framework/slot/LookUpMark.h"
#include "framework/slot/SlotTitleProfile.h"
#include "framework/slot/TitleFamily.h"

namespace app {

class ObjectAccessCabinet;
class SlotLogic;
class SlotReelWindow;

// The demonstration counter of the titles that cycle through fixed demo games: kept for the whole
// run, 2 at program start, stepped before each demo and back to 0 at 3, so the demos after a
// start play entries 0, 1, 2, 0, ...
class SlotDemoCounter {
public:
    std::uint32_t next()
    {
        counter_ = std::uint8_t(counter_ + 1 >= 3 ? 0 : counter_ + 1);
        return counter_;
    }

private:
    std::uint8_t counter_ = 2;
};

// One slot title's rules, as the common modes call them (Zephyr's game operations and its
// twins). A title answers for the objects of its screen; the flow never reaches them.
class SlotTitle : public FamilyTitle {
public:
    // The title's row of the slot family's table (SlotTitleProfile.h).
    virtual const SlotTitleProfile& profile() const = 0;
    const FamilyRow& familyRow() const final { return profile().family; }
    void prepareBetValues() override;
    std::uint32_t fieldA() const { return profile().fieldA; } // largest bet
    std::uint32_t fieldB() const { return profile().fieldB; } // line count

    virtual void startGame() = 0;
    // The drawn game's win in credits (the spin mode's count-up) and whether its feature plays.
    virtual std::uint32_t spinWin() = 0;
    virtual bool isFeatureTriggered() = 0;
    // The feature's bookkeeping begins in the frame that requests the feature mode, so a power cut
    // finds both or neither (Nocturne clears its bonus totals); nothing by default.
    virtual void beginFeature() {}
    virtual SlotMode chooseAfterWinMode() = 0;
    virtual void playDemoGame() = 0; // the next demonstration outcome into the core
    virtual void animateWinningCells() {} // the last result's
    // The demonstration's screen: pools at their seeds, the demo bet's lines, win and bonus
    // displays cleared, the logo stopped, the upper advertisement running.
    virtual void showDemoDisplays() {}
    // What the end of a demonstration clears from the screen before the last real game returns.
    virtual void endDemoDisplays() {}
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
    // Booking (the hand pay's is the family's). The title meters and last-game head
    // (Nocturne's game statistics), the double-up totals and final win, then the game's meters.
    virtual void recordFeatureMeters() = 0;
    virtual void recordDoubleUpMeters() = 0;
    virtual void recordGameMeters(bool paidByAttendant) = 0;

    virtual void clearWinDisplays() = 0;
    virtual void playSound(std::uint32_t id) = 0;
    virtual void stopSound(std::uint32_t id) = 0;
    // The spin's sounds while the reels turn: started with the spin (the row's spin music by
    // default), ended when every reel rests.
    virtual void startSpinSounds(std::uint32_t music) { playSound(music); }
    virtual void endSpinSounds(std::uint32_t music) { stopSound(music); }
    // The voices that name a win and the tune under its count-up, cut short: before the big-win
    // show, before the feature, at a COLLECT of the main game's win (none by default).
    virtual void stopWinVoices() {}
    // The reels' own show of a triggered feature, as the spin hands over to it (none by default).
    virtual void startFeatureEffect() {}
    // The part of the spin's win that the big-win multiple is taken from (all of it by default).
    virtual std::uint32_t spinMultipleWin() { return spinWin(); }
    // The counters of the bet back in their main state, for the spin and the result.
    virtual void showBetCounters() {}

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
    virtual void spinDupReels();
    // A reel's stop at the double-up slot's stop, and its state: Ended when it rests, Running
    // while it moves, Absent or NotReady without a ready symbol object (SlotDisplayWait.h).
    virtual void requestDupReelStop(std::uint32_t reel);
    virtual DisplayState dupReelState(std::uint32_t reel);
    // What the three above drive: the title's reel window and its double-up slot (null: none,
    // or no core), and the slot put back on the previous try's stops (restoreDoubleUpReels
    // puts it on the current try's).
    virtual SlotReelWindow* dupReelWindow() { return nullptr; }
    virtual const SlotLogic* dupReelSlot() { return nullptr; }
    virtual void restorePreviousDoubleUpReels() {}

    // Bet reception's screen: a look-up mark (the bottom frame's, or the game frame's of a
    // kind), both hidden with the help and game-setting panels closed, a game-frame soft
    // button's flash, and the displays that follow a changed game setting (checked every frame).
    virtual void showLookUpMark(bool gameFrame, std::uint32_t kind) { showFrameLookUpMark(gameFrame, kind); }
    virtual void hideLookUpMarks() { hideFrameLookUpMarks(); }
    virtual void flashGameFrameButton(std::uint32_t button); // the game frame's, by default
    virtual void refreshChangedSettings() {}
    // The cabinet's objects of the title's screen (its object directory's head); none by default.
    virtual const ObjectAccessCabinet* cabinetObjects() const { return nullptr; }
    // A demonstration's adverts: the upper screen's animation started with its identification
    // panel hidden and, with `mainScreen`, the main screen's restarted from its first frame.
    void startDemoAdverts(bool mainScreen);
    // The idle win presentation of the attract wait and bet reception: each line shown with its
    // pay as the message.
    virtual void idleWinPresentationWithMessage(bool reset) { idleWinPresentation(reset); }
    // The main game's win presented again while the double-up's first choice waits.
    virtual void dupChoicePresentation(bool reset) { idleWinPresentation(reset); }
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
    // The spin's win shown on the reels while it counts up: restarted when the count begins,
    // stepped every later frame of the spin (nothing by default).
    virtual void spinWinPresentation(bool /*restart*/) {}
    // A row with an early win show: the spin's (and the demo's) win on the reels, the frames and
    // the pay table, with the win cue of its multiple (win / total bet), before the count-up.
    virtual void showSpinWin(std::uint32_t /*multiple*/) {}
    // Every frame of the spin's and the demo's count-up: the counted part of the win.
    virtual void showWinCount(std::uint32_t /*shown*/, std::uint32_t /*win*/) {}
    // The spin's win display ended as the spin hands over.
    virtual void endSpinWinDisplay() {}
    // The main spin's win written with the next mode's row (block 0 already holds it): the
    // title's main-spin win and its meters, before a feature or the choice after the win.
    virtual void recordMainSpin() {}

    // The title's reel stop given up (its spin event released): a demo left in mid-spin must not
    // go on stopping reels under the next mode's screen.
    virtual void endReelStop() {}
};

} // namespace app
