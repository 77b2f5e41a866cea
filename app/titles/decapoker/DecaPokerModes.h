// Deca poker's own modes over the family's: the attract wait, bet and schedule, deal and holds, the judge, the result and the demonstration.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/screen/ControlCountUp.h"
#include "framework/slot/FamilyModes.h"

namespace app {

class DecaPokerTitle;

// Step counts are one past the last step (StepCounter). Shared by the title's modes: the title's own view and the schedule choice, which both the
// attract wait and the bet reception answer.
class DecaFlowMode : public FamilyFlowMode {
public:
    DecaFlowMode(TitleOf<FamilyTitle> t, std::int32_t firstStep, std::uint32_t steps)
        : FamilyFlowMode(std::move(t), firstStep, steps)
    {
    }

protected:
    DecaPokerTitle& deca();
    // Opens the choice; true when it was opened.
    bool openScheduleChoice();
    // One frame of an open choice: a schedule panel, a close, the time-out, a touch that keeps
    // it open. False once the choice is closed.
    bool updateScheduleChoice();
    void showTable(bool revealed = true);
    // Hand 1's dealt result: its win sound and marks when it makes a class.
    void announceFirstHand();
    // One frame of the reveal of a hand: its draw started, then waited on (the nominal frames of the
    // deal speed without a card table); true on the frame it has turned.
    bool drawStep(std::uint32_t hand, std::uint32_t speed);
    // A turned hand announced with its tier's sounds; its tier.
    std::uint32_t announce(std::uint32_t hand);

    std::uint32_t choiceFrames_ = 0;
    bool drawing_ = false, drawShown_ = false;
    std::uint32_t drawFrames_ = 0;
    bool dealShown_ = false; // the deal of hand 1 is on the card table
};

class DecaModeAdvertiseWait : public DecaFlowMode {
public:
    explicit DecaModeAdvertiseWait(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    std::uint32_t idle_ = 0;
};

class DecaModeBetStartRecept : public DecaFlowMode {
public:
    explicit DecaModeBetStartRecept(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void lamps();
    void inputs();
};

class DecaModeGamePlaying : public DecaFlowMode {
public:
    explicit DecaModeGamePlaying(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 5) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    bool resumedDrawn_ = false;
};

class DecaModeGameJudge : public DecaFlowMode {
public:
    explicit DecaModeGameJudge(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 9) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    // Announces hand `hand_`; true when it is a hand whose effect is waited on.
    bool reveal();
    std::uint32_t win_ = 0;
    std::uint32_t hand_ = 0;
    std::uint32_t tier_ = 0;   // the tier of the hand whose effect is shown
    std::uint32_t lifted_ = 0; // the hand on the high layer while it is
    ControlCountUp count_;
};

class DecaModeGameResult : public DecaFlowMode {
public:
    explicit DecaModeGameResult(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 6) {}
    bool load() override;
    void update() override;
};

class DecaModeDemo : public DecaFlowMode {
public:
    explicit DecaModeDemo(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 9) { showsAdverts_ = true; }
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void endDemo();
    std::uint32_t hand_ = 0, tier_ = 0;
    std::uint32_t holdIndex_ = 0;
};

// The title's test mode: loaded as the logo mode (lamps off, the bet texts), then the framework test
// mode's frame over the scenes of its own, of which it has none: the screen stays as it was drawn.
class DecaModeTest : public DecaFlowMode {
public:
    explicit DecaModeTest(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override {}
    void update() override;
    void draw() override { drawScenes(); }
};

// The double-up (DecaPokerDupModes.cpp): the offer, the player's pick, the reveal. Every change of
// stake, try and pick is in the title's common record before the next mode is asked for.
class DecaModeDupSelect : public DecaFlowMode {
public:
    explicit DecaModeDupSelect(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 2, 8) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    void offerLamps();
    void startCollect();
    bool half_ = false, first_ = false, halfChosen_ = false;
    ControlCountUp count_;
};

class DecaModeDupPlayerSelect : public DecaFlowMode {
public:
    explicit DecaModeDupPlayerSelect(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 3) {}
    bool load() override;
    void onStart() override;
    void update() override;
};

class DecaModeDupGamePlaying : public DecaFlowMode {
public:
    explicit DecaModeDupGamePlaying(TitleOf<FamilyTitle> t) : DecaFlowMode(std::move(t), 1, 8) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    ControlCountUp count_;
};

} // namespace app
