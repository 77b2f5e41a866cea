// The medal bank's window: panels, number displays, the number entry, the time and the buttons the front end switches.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

// Holds the parts of one screen window and offers the calls that switch them: show calls choose
// what is displayed, set calls change single numbers, buttons, texts or times. The window owns its
// parts through unique_ptr in fixed arrays, and panels and animation controls share one index
// range, as do buttons and push controls. Callers reach a part by index through accessors that
// give null outside the range. A notice is remembered as a pending flag with its kind, so that the
// front end can poll it.
class MultiFrameMicaHandle;
class MultiMicaAnimeControl;
class ObjNumberMicaHandle;
class ObjPasswordMicaHandle;
class ObjTimeMicaHandle;
class PushDrawControl;

class ObjectMedalBank : public GameObject {
    APP_GAME_CLASS(ObjectMedalBank)
public:
    // These counts size the arrays below. kPanels covers both _panels and _controls, and kButtons
    // both _buttons and _pushes, so changing one resizes a pair together.
    static constexpr std::uint32_t kPanels = 13, kNumbers = 23, kButtons = 51;
    static constexpr std::uint32_t kNumberLimit = 9999999;

    ObjectMedalBank();
    // Declared here and defined elsewhere, because unique_ptr can delete its object only where the
    // type is complete, and the part types are just forward declared in this header.
    ~ObjectMedalBank() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void pressButton(std::uint32_t i, std::uint32_t hold);
    void setButtonState(std::uint32_t i, std::uint32_t state);
    void setTopButtons(std::uint32_t s0, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4);
    void setNumber(std::uint32_t i, std::uint32_t v);
    void setNumberVisible(std::uint32_t i, bool shown);
    void setPassword(const char* text, bool digitsShown);
    void setPasswordVisible(bool shown);
    void setTime(std::uint32_t index, std::uint32_t seconds);
    // Stores the value and nothing more; the call itself touches no display.
    void setRemainingSeconds(std::uint32_t s) { _remainingSeconds = s; }
    bool isShown() const;
    bool isPanelAnimationEnded(std::uint32_t kind) const;
    void showConfirmFrame(std::uint32_t which);
    // The front end's deposit and pay-out step: the operation select, the
    // chosen side's button pressed (0 deposit, 1 pay-out), the PIN typed so far.
    void showOperationSelect(bool depositReady, std::uint32_t depositReason, bool payReady, std::uint32_t payReason)
    {
        // Operation select is kind 0 of the confirm display; the deposit pair becomes its first
        // ready flag and index, the pay-out pair the second.
        showConfirm(0, depositReady, depositReason, payReady, payReason);
    }
    // The side number goes on unchanged and unchecked, so it must already be 0 or 1.
    void pressOperationButton(std::uint32_t which) { showConfirmFrame(which); }
    void setPinText(const char* text, bool digitsShown) { setPassword(text, digitsShown); }

    void hideEverything();
    void openWindow();
    void closeWindow();
    void hideAll();

    void showMenu(std::uint32_t kind);
    void showPasswordInput(std::uint32_t kind);
    void showWarning(std::uint32_t message);
    void showNotice(std::uint32_t kind, std::uint32_t value);
    void showConfirm(std::uint32_t kind, bool dReady, std::uint32_t dIndex, bool pReady, std::uint32_t pIndex);
    void showInputD(std::uint32_t kind);
    void showInputP(std::uint32_t kind);
    void showResult(std::uint32_t kind);
    void showResultP(std::uint32_t kind);
    void showStatus(std::uint32_t kind);
    void showStatusLoop(std::uint32_t kind);
    void showTimedStep(std::uint32_t kind);
    void setOperationStep(std::uint32_t kind);

    // Null means either an index past the end, such as panel(13), or a slot that holds no object
    // at the moment, so test the result before use. The pointer stays owned by the window.
    MultiFrameMicaHandle* panel(std::uint32_t i) const { return i < kPanels ? _panels[i].get() : nullptr; }
    ObjNumberMicaHandle* number(std::uint32_t i) const { return i < kNumbers ? _numbers[i].get() : nullptr; }
    MultiFrameMicaHandle* button(std::uint32_t i) const { return i < kButtons ? _buttons[i].get() : nullptr; }
    ObjPasswordMicaHandle* password() const { return _password.get(); }
    ObjTimeMicaHandle* time() const { return _time.get(); }
    MultiMicaAnimeControl* control(std::uint32_t i) const { return i < kPanels ? _controls[i].get() : nullptr; }
    bool isNoticePending() const { return _noticePending != 0; }
    std::uint32_t noticeKind() const { return _noticeKind; }

private:
    void base(float frame);
    void chain(std::uint32_t control, std::uint32_t track, std::uint32_t next);
    void plays(std::uint32_t control, std::uint32_t track, bool loop = false, bool once = false);
    void showResultOf(std::uint32_t panel, std::uint32_t firstNumber, std::uint32_t kind);
    void showInputOf(std::uint32_t panel, std::uint32_t firstNumber, std::uint32_t firstButton, std::uint32_t kind);

    std::unique_ptr<MultiFrameMicaHandle> _panels[kPanels];
    std::unique_ptr<ObjNumberMicaHandle> _numbers[kNumbers];
    std::unique_ptr<ObjPasswordMicaHandle> _password;
    std::unique_ptr<ObjTimeMicaHandle> _time;
    std::unique_ptr<MultiFrameMicaHandle> _buttons[kButtons];
    std::unique_ptr<MultiMicaAnimeControl> _controls[kPanels];
    std::unique_ptr<PushDrawControl> _pushes[kButtons];
    std::uint8_t _noticePending = 0;
    std::uint32_t _noticeKind = 0;
    std::uint32_t _remainingSeconds = 0;
};

// UTF-8 text of this program's sources as the cabinet's Shift-JIS.
std::string shiftJisOf(const char* utf8);

} // namespace app
