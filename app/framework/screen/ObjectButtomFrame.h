// The frame of the main screen: money displays, win panel, help and medal-bank buttons, look-up mark and message line.
#pragma once

#include <memory>
#include <string>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/BottomMessagePlace.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MessageObj;
class MicaAnimeControl;
class MultiFrameMicaHandle;
class ObjNumberMicaHandle;
class ScreenText;

class ObjectButtomFrame : public GameObject {
    APP_GAME_CLASS(ObjectButtomFrame)
public:
    static constexpr std::uint32_t kDisplays = 5;
    static constexpr std::uint32_t kLookUpFrames = 150; // 5 s at 30 fps

    ObjectButtomFrame();
    ~ObjectButtomFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;
    // The error overlay keeps the money displays current with this.
    virtual void refreshDisplays();

    void setDisplayVisible(std::uint32_t i, bool hold);
    void setDisplayValue(std::uint32_t i, std::uint32_t value);
    void clearDisplayFlags();
    void openPanel();
    void closePanel();
    void startPlayAnimation();
    void stopPlayAnimation();
    MessageObj* getMessage(std::uint32_t i);
    // Where the message line prints from the next frame on; the frame's own place once loaded.
    void placeMessage(const BottomMessagePlace& place) { _messagePlace = place; }
    const BottomMessagePlace& messagePlace() const { return _messagePlace; }
    // Leaves the message line out of this frame's picture (a window that stands over its place
    // asks so every frame it is up); the next frame prints it again.
    void hideMessageThisFrame() { _messageHidden = true; }
    void flashSquareButton(std::uint32_t i);
    void setButtonVisible(std::uint32_t i, bool on);
    // The HELP button left out of the picture altogether (free play's demo caption holds its corner).
    void setHelpButtonDrawn(bool on) { _squareButtonDrawn = on ? 1 : 0; }
    void showLookUpMark();
    void hideLookUpMark();
    void pressBankButton() { _bankPressFrames = 1; }
    void setBankButtonState(std::uint32_t s);
    void openBankAppear();
    void closeBankAppear();
    void hideBankAppear();

    ObjNumberMicaHandle* display(std::uint32_t i) const { return i < kDisplays ? _displays[i].get() : nullptr; }
    MultiFrameMicaHandle* lowerPart() const { return _lowerPart.get(); }
    MultiFrameMicaHandle* lookUpMark() const { return _lookUpMark.get(); }
    glb::MicaHandle* winPanel() const { return _winPanel.get(); }
    glb::MicaHandle* squareButton() const { return _squareButton.get(); }
    glb::MicaHandle* bankButton() const { return _bankButton.get(); }
    glb::MicaHandle* bankAppear() const { return _bankAppear.get(); }
    std::uint32_t lookUpFramesLeft() const { return _lookUpFrames; }

private:
    void displaySteps();
    void placeParts();

    std::unique_ptr<MessageObj> _messages;
    BottomMessagePlace _messagePlace;
    bool _messageHidden = false;
    std::unique_ptr<ScreenText> _text;
    std::unique_ptr<MultiFrameMicaHandle> _lookUpMark, _lowerPart;
    std::unique_ptr<ObjNumberMicaHandle> _displays[kDisplays];
    std::unique_ptr<glb::MicaHandle> _winPanel, _squareButton, _bankButton, _bankAppear;
    std::unique_ptr<MicaAnimeControl> _winControl;
    std::uint32_t _squarePressFrames = 0;
    std::uint8_t _squareButtonOn = 0;
    std::uint8_t _squareButtonDrawn = 1;
    std::uint8_t _holdFlags[kDisplays] = {};
    std::uint32_t _holdValues[kDisplays] = {};
    std::uint8_t _titleId = 0;
    std::uint32_t _exchangeCoins = 0;
    std::uint32_t _lookUpFrames = 0;
    std::uint32_t _bankPressFrames = 0;
    std::uint32_t _bankButtonState = 6; // 6: not drawn
    std::u16string _printedMessage;     // converted only when it changes: it is printed every frame
    std::string _printedText;
};

} // namespace app
