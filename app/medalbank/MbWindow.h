// The medal-bank window of the cabinet: the button on the game screen, the card read, the in-use menu,
// the end-of-use countdown and the session screens drawn over the front end's modes.
#pragma once

#include "framework/screen/ControlInputNumber.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbGameContext.h"

#include <cstdint>
#include <ctime>

namespace app {

class ObjectButtomFrame;
class ObjectGameFrame;
class ObjectMedalBank;
class PanelManager;

// The three objects of the current screen the window draws on; a frame without one of them changes nothing.
struct MbScreenObjects {
    ObjectMedalBank* window = nullptr;
    ObjectButtomFrame* bottomFrame = nullptr;
    ObjectGameFrame* gameFrame = nullptr;
};

class MbWindow {
public:
    enum Mode : uint32_t { Idle = 0, InUseMenu = 1, CardRead = 2, StoredCard = 3, Countdown = 4, Session = 5, Close = 6 };
    static constexpr uint32_t kIdleFrames = 9000, kCountdownFrames = 27000, kHeld = 2592000, kKeyFrames = 4;
    static constexpr uint32_t kMenuOpenFrames = 30;  // the in-use menu takes choices at the latest after one second

    MbWindow(const MbGameContext& context, uint32_t terminalNumber);

    void update(mbAppliBase::FrontEnd* frontEnd, const MbScreenObjects& objects);
    // Before update's next frame: the front end's step, its time-outs and the overlay.
    void updateFrontEnd(mbAppliBase::FrontEnd* frontEnd, bool overlayOpen);

    uint32_t mode() const { return mode_; }
    uint32_t step() const { return step_; }
    bool isBusy() const { return !(mode_ == Idle && step_ == 1); }
    void resetIdleTimer() { idleFrames_ = kIdleFrames; }
    bool creditLeftFlag() const { return creditLeftFlag_ != 0; }
    void clearCreditLeftFlag() { creditLeftFlag_ = 0; }
    void setAvailable(bool on) { available_ = on ? 1 : 0; }
    bool openStoredCardSession();
    void cancelStoredCard();

    // The front end's parameter filled from the card kept in backup block 0 / from the reader's last card.
    mbAppliBase::FrontEnd::Parameter parameterFromStoredCard() const;
    mbAppliBase::FrontEnd::Parameter parameterFromReader() const;
    // The message the window shows for a reader's error number / a front-end code (-1 none).
    static int32_t readerErrorMessage(uint32_t error, bool inUse);
    static int32_t warningMessage(uint32_t code);

    int32_t lastSound() const { return sound_; }
    bool creditShown() const { return showCredit_ != 0; }
    uint32_t creditHundredthsShown() const { return creditHundredths_; }
    uint32_t depositAmount() const { return depositAmount_; }
    uint32_t payAmount() const { return payAmount_; }
    uint32_t countdownFrames() const { return countdownFrames_; }

private:
    void setMode(uint32_t m);
    void arm(uint32_t frames) { timeoutArmed_ = 1; timeoutFrames_ = frames; }
    void disarm() { timeoutArmed_ = 0; timeoutFrames_ = 0; }
    bool expired() const { return timeoutArmed_ && timeoutFrames_ == 0; }
    bool input(int32_t id);
    void sound(const char* name);
    void bindings(bool install);
    bool inUse() const;
    uint32_t creditMedals() const;
    uint32_t creditHundredths() const;
    uint32_t rate() const;
    void startSession(const mbAppliBase::FrontEnd::Parameter& p, bool fromStoredCard);
    void endStoredCardSession();
    void writeCardReadLog();
    void pressHeld(uint32_t button);
    void key(uint32_t code) { if (frontEnd_) frontEnd_->setKey(code); }
    void digitSound(bool accepted) { sound(accepted ? "SE_MB_NUM" : "SE_MB_NOHIT"); }

    void idle();
    void inUseMenu();
    void cardRead();
    void storedCard();
    void countdown();
    void session();
    void closing();
    bool screen(uint32_t frontEndMode);
    void selectScreen();
    void pinScreen();
    void entryScreen(bool deposit);
    void countUpScreen(bool deposit);
    void resultScreen(bool deposit);
    void warningScreen(uint32_t frontEndMode);
    bool endScreen();

    MbGameContext context_;
    uint32_t terminalNumber_;
    mbAppliBase::FrontEnd* frontEnd_ = nullptr;
    ObjectMedalBank* window_ = nullptr;
    ObjectButtomFrame* bottom_ = nullptr;
    ObjectGameFrame* game_ = nullptr;

    uint32_t mode_ = Idle, step_ = 0, framesInStep_ = 0;
    int32_t sound_ = -1;
    const char* soundName_ = nullptr;
    uint8_t modeChanged_ = 0, showCredit_ = 0;
    uint32_t creditHundredths_ = 0, creditCredits_ = 0;
    uint8_t timeoutArmed_ = 0;
    uint32_t timeoutFrames_ = 0;
    ControlInputNumber numberInput_;
    uint32_t depositLimit_ = 0, depositAmount_ = 0, payLimit_ = 0, payAmount_ = 0;
    uint8_t depositAllowed_ = 0, payAllowed_ = 0;
    uint32_t balance_ = 0;
    std::tm expiry_{};
    uint32_t creditAtStart_ = 0;
    uint32_t idleFrames_ = kIdleFrames, countdownFrames_ = 0;
    uint8_t continueFlag_ = 0, bindingsInstalled_ = 0, fromStoredCard_ = 0;
    uint32_t frontEndMode_ = 0, previousFrontEndMode_ = 0;
    mbAppliBase::FrontEnd::Parameter parameter_{};
    uint32_t menuChoice_ = 0, noticeIndex_ = 0;
    uint32_t creditLeftAtEnd_ = 0;
    uint8_t creditLeftFlag_ = 0, overlayNoted_ = 0, available_ = 0;
    uint32_t countUpShown_ = 0, countUpHold_ = 0;
    uint32_t tracedMode_ = ~0u, tracedScreen_ = ~0u, tracedStep_ = ~0u;
    uint32_t tracedEntry_ = ~0u;
    uint32_t menuStepAt_ = 0;  // framesInStep_ when the in-use menu's step began
};

}  // namespace app
