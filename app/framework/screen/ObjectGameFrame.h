// The soft control panel of the main screen: five soft buttons, the credits-per-medal panel, balloons, the warning window
// and the double-up pick's labels.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MicaAnimeControl;
class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectGameFrame : public GameObject {
    APP_GAME_CLASS(ObjectGameFrame)
public:
    static constexpr std::uint32_t kButtons = 5, kLogicalButtons = 11;
    static constexpr std::uint32_t kWarningFrames = 150; // 5 s at 30 fps
    static constexpr std::int32_t kButtonWidth = 160, kButtonHeight = 64; // a face about its locator
    // setButtonsShown's face sets: the normal faces, the double-up choice's and its pick's (soft
    // buttons 2 to 4 LEFT, MIDDLE and RIGHT with their SELECT keys, and the title's reels labelled).
    static constexpr std::uint32_t kNormalFaceSet = 0, kDoubleUpFaceSet = 1, kPickFaceSet = 2;

    ObjectGameFrame();
    ~ObjectGameFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void applyButtonFace(std::uint32_t s, std::uint32_t faceSet);
    void triggerButtonEffect(std::uint32_t b);
    void setButtonEnabled(std::uint32_t b, bool on);
    void setCreditsPerMedal(std::uint32_t n);
    void setButtonsShown(std::uint32_t set);
    void startButtonEffects();
    void setHelpMode(bool on);
    void setFrameShown(bool on);
    void openBalloon(std::uint32_t i);
    void closeBalloon(std::uint32_t i);
    void hideBalloon(std::uint32_t i);
    bool isBalloonShown(std::uint32_t i) const;
    void showBetRange(std::uint32_t minBet, std::uint32_t maxBet);
    void hideBetRange();
    void openInfoBalloon();
    void closeInfoBalloon();
    void hideInfoBalloon();
    void showLookUpMark(std::uint32_t kind);
    void hideLookUpMark();
    bool isLookUpMarkShown() const { return _warningFrames != 0; }
    void setNetIconShown(bool on) { _netIconShown = on ? 1 : 0; }
    void setNetState(std::uint32_t s)
    {
        if (s < 3)
            _netState = s;
    }

    static std::int32_t faceOf(std::uint32_t faceSet, std::uint32_t title, std::uint32_t s);
    // Where soft button s is drawn on the screen (right and bottom exclusive); false for no button.
    bool buttonBox(std::uint32_t s, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                   std::int32_t& bottom) const;
    static std::uint32_t softButtonOf(std::uint32_t logical);
    // The face soft button s shows now, -1 for none; a pick face on soft button s names SELECT s.
    std::int32_t shownFace(std::uint32_t s) const;
    static bool isPickFace(std::int32_t face);

    glb::MicaHandle* button(std::uint32_t s) const { return s < kButtons ? _buttons[s].get() : nullptr; }
    glb::MicaHandle* effect(std::uint32_t s) const { return s < kButtons ? _buttonEffects[s].get() : nullptr; }
    ObjNumberMicaHandle* buttonValue(std::uint32_t row, std::uint32_t column) const
    {
        return row < 3 && column < 2 ? _buttonValues[row][column].get() : nullptr;
    }
    glb::MicaHandle* upperPart() const { return _upperPart.get(); }
    MultiFrameMicaHandle* balloon(std::uint32_t i) const { return i < 2 ? _balloons[i].get() : nullptr; }
    MultiFrameMicaHandle* warningWindow() const { return _warningWindow.get(); }
    glb::MicaHandle* betRangePanel() const { return _betRangePanel.get(); }
    ObjNumberMicaHandle* betRangeNumber(std::uint32_t j) const { return j < 2 ? _betRangeNumbers[j].get() : nullptr; }
    glb::MicaHandle* netIcon() const { return _netIcon.get(); }
    glb::MicaHandle* betBase() const { return _betBase.get(); }
    glb::MicaHandle* infoBalloon() const { return _infoBalloon.get(); }
    glb::MicaHandle* pickLabels() const { return _pickLabels.get(); }

private:
    void hideEffects();

    std::unique_ptr<glb::MicaHandle> _buttons[kButtons];
    std::unique_ptr<glb::MicaHandle> _buttonEffects[kButtons];
    std::unique_ptr<ObjNumberMicaHandle> _buttonValues[3][2];
    std::unique_ptr<glb::MicaHandle> _upperPart;
    std::unique_ptr<ObjNumberMicaHandle> _creditsPerMedalNumber;
    std::unique_ptr<glb::MicaHandle> _betBase, _netIcon, _lowerPart;
    std::unique_ptr<MultiFrameMicaHandle> _balloons[2];
    std::unique_ptr<glb::MicaHandle> _betRangePanel;
    std::unique_ptr<ObjNumberMicaHandle> _betRangeNumbers[2];
    std::unique_ptr<MultiFrameMicaHandle> _warningWindow;
    std::unique_ptr<glb::MicaHandle> _infoBalloon;
    std::unique_ptr<glb::MicaHandle> _pickLabels;
    std::unique_ptr<MicaAnimeControl> _effectControls[kButtons];
    std::uint32_t _pressCounters[kButtons] = {};
    std::uint8_t _enabled[kButtons] = {};
    std::uint8_t _faceSet = 0;
    std::uint32_t _creditsPerMedal = 0;
    std::uint8_t _helpMode = 0;
    std::uint8_t _titleId = 0;
    std::uint32_t _warningFrames = 0;
    std::uint32_t _warningKind = 0;
    std::uint8_t _netIconShown = 1;
    std::uint32_t _netState = 2;
};

} // namespace app
