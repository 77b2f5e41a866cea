// The common slot flow: one mode class per leaf of the slot titles' mode trees, over the title's rules.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/screen/ControlCountUp.h"
#include "framework/slot/FamilyModes.h"
#include "framework/slot/SlotTitle.h"

namespace app {

// The slot titles' leaf modes: the family's base over a SlotTitle.
class SlotFlowMode : public FamilyFlowMode {
public:
    SlotFlowMode(TitleOf<SlotTitle> title, std::int32_t firstStep, std::uint32_t steps)
        : FamilyFlowMode(std::move(title), firstStep, steps)
    {
    }

protected:
    // The mode was made with a SlotTitle, so the family's title is one.
    SlotTitle& title() { return static_cast<SlotTitle&>(FamilyFlowMode::title()); }
    const SlotTitleProfile& row() { return title().profile(); }
    // A cue of the title's row; kNoCue plays and stops nothing.
    void playCue(std::uint32_t cue)
    {
        if (cue != kNoCue)
            title().playSound(cue);
    }
    void stopCue(std::uint32_t cue)
    {
        if (cue != kNoCue)
            title().stopSound(cue);
    }
};

class SlotModeAdvertiseWait : public SlotFlowMode {
public:
    explicit SlotModeAdvertiseWait(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

private:
    bool first_ = true;
};

class SlotModeDemoSlotSpin : public SlotFlowMode {
public:
    explicit SlotModeDemoSlotSpin(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 7)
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
    std::uint32_t game_ = 0;              // the visit's demonstration game, from 0
    // The next demonstration game into the core, its win, and the spin's sound with it.
    void nextGame();
};

class SlotModeBetStartRecept : public SlotFlowMode {
public:
    explicit SlotModeBetStartRecept(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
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
    explicit SlotModeSlotSpin(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 7)
    {
        step_.init(1, row().spinSteps);
    }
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
    explicit SlotModeGameResult(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;
};

// What the double-up's waits on display objects latched when they were started: an object that
// was absent or not ready then keeps its wait on the frame count even when it comes ready during
// it (SlotDisplayWait.h).
struct SlotDupWait {
    DisplayState latched = DisplayState::Absent;
    std::uint32_t nominal = 0;
};

class SlotModeDupSelect : public SlotFlowMode {
public:
    explicit SlotModeDupSelect(TitleOf<SlotTitle> t);
    ~SlotModeDupSelect() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void choice();
    void startCollect();
    void countCollect();
    ControlCountUp countUp_;
    bool halfAllowed_ = false, half_ = false;
    bool firstChoice_ = true;
    // The main game's win presentation runs during the first choice; its first frame resets it.
    bool presenting_ = false, presentFirst_ = true;
    DisplayState slides_ = DisplayState::Absent;
    DisplayState bigWin_ = DisplayState::Absent;
};

class SlotModeDupPlayerSelect : public SlotFlowMode {
public:
    explicit SlotModeDupPlayerSelect(TitleOf<SlotTitle> t) : SlotFlowMode(std::move(t), 1, 5) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    std::uint32_t music_ = 0; // the pick music: one of six, by the tries
    SlotDupWait dealerWait_;
};

class SlotModeDupStopSpin : public SlotFlowMode {
public:
    explicit SlotModeDupStopSpin(TitleOf<SlotTitle> t);
    ~SlotModeDupStopSpin() override;
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void reveal();
    ControlCountUp countUp_;
    std::uint32_t comparison_ = 0, lineBonus_ = 0, amount_ = 0;
    std::uint32_t chosen_ = 0, others_[2] = {}; // reels: the picked one, then the two others in stopping order
    SlotDupWait waits_[2];
    DisplayState slides_ = DisplayState::Absent;
};

} // namespace app
