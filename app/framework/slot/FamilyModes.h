// The modes every title shares: loading, warning, logo, the wait of a title that takes no bets, pay-out and hand pay.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "framework/GameMode.h"
#include "framework/StepCounter.h"
#include "framework/slot/TitleFamily.h"

namespace app {

// Nominal lengths (frames at 30 a second) of the presentations the flow waits on; the
// display rule (SlotDisplayWait.h) ends a wait at these when the object is missing.
namespace slot_timing {
constexpr std::uint32_t WarningPage = 300, MakerLogo = 90, TitleLogo = 150, QuietFrames = 1800,
                        FirstReelStop = 8, ReelStopGap = 12, AnticipationGap = 54, ReelSettle = 10,
                        SkipRearm = 20, BigWinShow = 150, DupEnter = 30, DupDealer = 20, DupLeave = 20,
                        PayoutStart = 15, PayoutEnd = 30, HopperStopped = 900, RevealHold = 45;
}

// The title a leaf mode works for: lent by the mode class, which holds it by value (TitleHeld),
// so that building the mode takes no memory of its own, or owned, built for the mode alone.
template <class T> class TitleOf {
public:
    TitleOf(T& lent) : title_(&lent) {}
    template <class U> TitleOf(std::unique_ptr<U> owned) : owned_(std::move(owned)), title_(owned_.get()) {}
    template <class U> TitleOf(TitleOf<U>&& other) : owned_(std::move(other.owned_)), title_(other.title_) {}

private:
    template <class> friend class TitleOf;
    friend class FamilyFlowMode;
    std::unique_ptr<T> owned_;
    T* title_;
};

// A mode class's own title, by value. Named as the first base of the mode class, so that the
// title is built before the mode's shared part asks it anything and goes after it.
template <class Title> class TitleHeld {
protected:
    Title& heldTitle() { return heldTitle_; }

private:
    Title heldTitle_;
};

// Shared state of every title's leaf mode: the title, a step machine, a frame counter.
class FamilyFlowMode : public GameMode {
public:
    explicit FamilyFlowMode(TitleOf<FamilyTitle> title, std::int32_t firstStep, std::uint32_t steps);
    ~FamilyFlowMode() override;

    void draw() override;
    // The last mode this one requested (Count: none), for the flow's tests.
    SlotMode lastRequest() const { return lastRequest_; }

protected:
    FamilyTitle& title() { return *title_; }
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
    // The ready objects of the title's scenes started before the mode sets up its screen: after a
    // power cut they have waited, loaded and unstarted, under the warning page, and an object's
    // start (its rest) must come before what the resumed mode shows on it, not after.
    void startSceneObjects();
    void betTexts() { cab().setBetButtonTexts(title_->familyRow().betText); }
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
    // closed on the current rate, the message, the extra displays cleared, the result at rest.
    void showSettlingScreen(std::uint32_t message);
    // The hand-pay request of the waiting modes: PAYOUT pressed while the RESET KEY or SERVICE
    // is held, or the service menu's pay-out request.
    bool isHandPayRequested() const;

    StepCounter step_;
    std::uint32_t counter_ = 0;
    bool showsAdverts_ = false; // the title's advertisement scenes are updated and drawn too

private:
    std::unique_ptr<FamilyTitle> ownedTitle_; // null when the mode class holds its title
    FamilyTitle* title_;
    SlotMode lastRequest_ = SlotMode::Count;
};

// Where a TitleFlowMode keeps its title: by value when the shared mode takes a lent title, else
// built apart for a shared mode that asks for an owned one.
template <class Title, bool lent> class TitleFlowStore : protected TitleHeld<Title> {
protected:
    Title& titleArgument() { return this->heldTitle(); }
};
template <class Title> class TitleFlowStore<Title, false> {
protected:
    static std::unique_ptr<Title> titleArgument() { return std::make_unique<Title>(); }
};

// A title's leaf mode class: the shared mode over the title's own answers, the title's view of
// its screen objects refreshed when the mode loads and starts. Each title names its classes
// (ModeZPR_Payout is TitleFlowMode<FamilyModePayout, ZephyrSlotTitle> with its type record).
template <class Base, class Title>
class TitleFlowMode : private TitleFlowStore<Title, std::is_constructible_v<Base, Title&>>, public Base {
public:
    TitleFlowMode() : Base(this->titleArgument()) {}
    bool load() override
    {
        this->title().refreshObjects();
        return Base::load();
    }
    void onStart() override
    {
        this->startSceneObjects();
        this->title().refreshObjects();
        Base::onStart();
    }
};

// The root alone: it owns the title's scenes (named by the title).
class FamilyModeRoot : public GameMode {
public:
    // names: the scenes in load order, closed by a null.
    explicit FamilyModeRoot(const char* const* sceneNames);
    bool load() override;
    bool unload() override;
    void update() override {}
    void draw() override {}
    void onStart() override {}

private:
    const char* const* names_;
};

class FamilyModeLoading : public FamilyFlowMode {
public:
    // How long the title's data may still be read once the start-up checks are done.
    static constexpr std::uint32_t kDataWaitFrames = 300;

    explicit FamilyModeLoading(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 3) {}
    bool load() override;
    void update() override;
    void draw() override;

private:
    bool dataFault();

    std::uint32_t dataWait_ = 0;
    bool faultShown_ = false;
};

class FamilyModeWarning : public FamilyFlowMode {
public:
    explicit FamilyModeWarning(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;
    void draw() override;

private:
    bool pageStarted_ = false, logoStarted_ = false; // latched when each was started
};

class FamilyModeLogo : public FamilyFlowMode {
public:
    explicit FamilyModeLogo(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 4)
    {
        showsAdverts_ = true;
    }
    bool load() override;
    bool unload() override;
    void onStart() override;
    void update() override;

private:
    bool first_ = true;
    bool logoAsked_ = false, logoStarted_ = false; // latched at the first frame
};

// The attract wait of a title whose play is not there yet. It takes no bet, so both selectors
// stay inhibited every frame (no medal goes in that cannot be played), while the money already
// in the credit can always leave: PAYOUT pays it out, the hand-pay request clears it.
class FamilyModeClosedWait : public FamilyFlowMode {
public:
    explicit FamilyModeClosedWait(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 2) {}
    bool load() override;
    void onStart() override;
    void update() override;
};

class FamilyModePayout : public FamilyFlowMode {
public:
    explicit FamilyModePayout(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 6) {}
    bool load() override;
    void onStart() override;
    void update() override;
    void onChildPop(std::string_view name) override;

private:
    bool restToAttendant_ = false;
    bool errorCleared_ = false; // the error page closed over this pay-out
    std::uint32_t standing_ = 0; // frames in a row the hopper has not run with medals left
};

class FamilyModeAttendantPay : public FamilyFlowMode {
public:
    explicit FamilyModeAttendantPay(TitleOf<FamilyTitle> t) : FamilyFlowMode(std::move(t), 1, 4) {}
    bool load() override;
    void onStart() override;
    void update() override;

private:
    std::uint64_t callAfter_ = 0; // the write-back that stores the booked hand pay
};

} // namespace app
