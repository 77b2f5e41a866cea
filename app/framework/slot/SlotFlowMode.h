// The common slot flow: one mode class per leaf of the slot titles' mode trees, over the title's rules.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameMode.h"
#include "framework/StepCounter.h"
#include "framework/slot/SlotTitle.h"

namespace app {

// Nominal lengths (frames at 30 a second) of the presentations the flow waits on; the
// display rule (SlotDisplayWait.h) ends a wait at these when the object is missing.
namespace slot_timing {
constexpr std::uint32_t WarningPage = 300, MakerLogo = 90, TitleLogo = 150, QuietFrames = 1800,
                        FirstReelStop = 8, ReelStopGap = 12, AnticipationGap = 54, ReelSettle = 10,
                        SkipRearm = 20, BigWinShow = 150, DupEnter = 30, DupDealer = 20, DupLeave = 20,
                        PayoutStart = 15, PayoutEnd = 30, HopperStopped = 900, RevealHold = 45;
}

// Shared state of every slot-title leaf mode: the title, a step machine, a frame counter.
class SlotFlowMode : public GameMode {
public:
    explicit SlotFlowMode(std::unique_ptr<SlotTitle> title, std::int32_t firstStep, std::uint32_t steps);
    ~SlotFlowMode() override;

    void draw() override;
    // The last mode this one requested (Count: none), for the flow's tests.
    SlotMode lastRequest() const { return lastRequest_; }

protected:
    SlotTitle& title() { return *title_; }
    SlotCabinet& cab() { return title_->cabinet(); }
    bool on(std::int32_t input) const;
    bool hit(std::int32_t input) const;
    void lampsOff();
    void lampsOn();
    void inhibitSelectors();
    void updateLockouts();
    void request(SlotMode mode);
    void setStep(std::int32_t step) { step_.setNext(step); }
    std::int32_t step() const { return step_.current(); }
    std::uint32_t frames() const { return step_.frames(); }
    // The screen's events, the title's main, bottom-frame and upper scenes, then the step counter.
    void finishFrame();
    void betTexts() { cab().setBetButtonTexts(title_->betTextValue()); }
    // The run flags' start request: set by a double-up collected with START, taken (and
    // cleared) by the next bet reception.
    static void setStartRequest(bool on);
    static bool takeStartRequest();
    // The run flags' operation mode: 1 while the title waits for or takes bets.
    static void setOperationMode(bool on);
    static bool isAutoPlay();
    // Auto play off: the switch and the pending start cleared, the STOP display off and the
    // bet-reception texts written again.
    void stopAutoPlay();
    // The game frame while nobody plays or the money settles: its soft buttons hidden and the
    // buttons 4, 6 and 7 (6 and 7 the soft BET and bet-down) disabled.
    void lockSoftButtons();
    // The bottom frame's win panel open while the last game's win stands (block 0's last win).
    void showLastWinPanel();
    // The settling modes' screen: soft buttons locked, button display 0 hidden, the setting frame
    // closed on the current rate, the message, the extra displays cleared, the reels at rest.
    void showSettlingScreen(std::uint32_t message);

    StepCounter step_;
    std::uint32_t counter_ = 0;
    bool showsAdverts_ = false; // the title's advertisement scenes are updated and drawn too

private:
    std::unique_ptr<SlotTitle> title_;
    SlotMode lastRequest_ = SlotMode::Count;
};

// The root alone: it owns the title's scenes (named by the title).
class SlotModeRoot : public GameMode {
public:
    // names: the scenes in load order, closed by a null.
    explicit SlotModeRoot(const char* const* sceneNames);
    bool load() override;
    bool unload() override;
    void update() override {}
    void draw() override {}
    void onStart() override {}

private:
    const char* const* names_;
};

class SlotModeLoading : public SlotFlowMode {
public:
    explicit SlotModeLoading(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 3) {}
    bool load() override;
    void update() override;
    void draw() override;
};

class SlotModeWarning : public SlotFlowMode {
public:
    explicit SlotModeWarning(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;
    void draw() override;

private:
    bool pageStarted_ = false, logoStarted_ = false; // latched when each was started
};

class SlotModeLogo : public SlotFlowMode {
public:
    explicit SlotModeLogo(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) { showsAdverts_ = true; }
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

private:
    bool first_ = true;
    bool logoAsked_ = false, logoStarted_ = false; // latched at the first frame
};

class SlotModeAdvertiseWait : public SlotFlowMode {
public:
    explicit SlotModeAdvertiseWait(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

private:
    bool first_ = true;
};

class SlotModeDemoSlotSpin : public SlotFlowMode {
public:
    explicit SlotModeDemoSlotSpin(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 7)
    {
        showsAdverts_ = true;
    }
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

private:
    bool leaveForCredit();
    // The last real game back in the core, the demo's sounds stopped, the coin cues for what waits.
    void endDemo();
    std::uint32_t win_ = 0;
    bool titleStop_ = false;
    std::uint32_t shown_ = 0, music_ = 0; // the count-up's value; the spin music's sound
};

class SlotModeBetStartRecept : public SlotFlowMode {
public:
    explicit SlotModeBetStartRecept(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;

    bool unload() override;

private:
    void betLamps();
    void applyBet(std::uint32_t bet);
    // The mode's hand-over to the spin or the pay-out: the bet displays cleared, the coin
    // exchange closed.
    void leave(SlotMode next);
    bool presenting_ = true;
    bool lookUpShown_ = false;
    bool first_ = true; // the first frame after onStart restarts the idle win presentation
};

class SlotModeSlotSpin : public SlotFlowMode {
public:
    explicit SlotModeSlotSpin(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 7) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    bool bigWinOn() const { return multiple_ >= 10; }
    std::uint32_t win_ = 0, shown_ = 0, spinFrames_ = 0, rearm_ = 0;
    std::uint32_t multiple_ = 0, music_ = 0; // win / total bet; the spin music's sound
    bool startAccepted_ = false, skipped_ = false, feature_ = false, titleStop_ = false;
    bool dupKeys_ = false; // SELECT 1 and 2 also end the count-up (DOUBLE UP GAME on)
    // Whether the big-win show was there and ready when it was started: only then is its own
    // end waited on, else its nominal length.
    bool bigWinStarted_ = false;
};

class SlotModeGameResult : public SlotFlowMode {
public:
    explicit SlotModeGameResult(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;
};

class SlotModePayout : public SlotFlowMode {
public:
    explicit SlotModePayout(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 6) {}
    bool load() override;
    void onStart() override;
    void update() override;
    void onChildPop(std::string_view name) override;

private:
    bool restToAttendant_ = false;
    bool errorCleared_ = false; // the error page closed over this pay-out
};

class SlotModeAttendantPay : public SlotFlowMode {
public:
    explicit SlotModeAttendantPay(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;
};

class ControlCountUp;

// What the double-up's waits on display objects latched when they were started: an object that
// was absent or not ready then keeps its wait on the frame count even when it comes ready during
// it (SlotDisplayWait.h).
struct SlotDupWait {
    DisplayState latched = DisplayState::Absent;
    std::uint32_t nominal = 0;
};

class SlotModeDupSelect : public SlotFlowMode {
public:
    explicit SlotModeDupSelect(std::unique_ptr<SlotTitle> t);
    ~SlotModeDupSelect() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void choice();
    void startCollect();
    void countCollect();
    std::unique_ptr<ControlCountUp> countUp_;
    bool halfAllowed_ = false, half_ = false;
    bool firstChoice_ = true;
    // The main game's win presentation runs during the first choice; its first frame resets it.
    bool presenting_ = false, presentFirst_ = true;
    DisplayState slides_ = DisplayState::Absent;
    DisplayState bigWin_ = DisplayState::Absent;
};

class SlotModeDupPlayerSelect : public SlotFlowMode {
public:
    explicit SlotModeDupPlayerSelect(std::unique_ptr<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 5) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    std::uint32_t music_ = 0; // the pick music: one of six, by the tries
    SlotDupWait dealerWait_;
};

class SlotModeDupStopSpin : public SlotFlowMode {
public:
    explicit SlotModeDupStopSpin(std::unique_ptr<SlotTitle> t);
    ~SlotModeDupStopSpin() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void reveal();
    std::unique_ptr<ControlCountUp> countUp_;
    std::uint32_t comparison_ = 0, lineBonus_ = 0, amount_ = 0;
    std::uint32_t chosen_ = 0, others_[2] = {}; // reels: the picked one, then the two others in stopping order
    SlotDupWait waits_[2];
    DisplayState slides_ = DisplayState::Absent;
};

} // namespace app
