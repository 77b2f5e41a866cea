// The error overlay: the active cabinet errors one after another, open doors and two warnings.
#pragma once

#include <memory>
#include <string>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class DebugFontHandle;
class SpriteHandle;
}

namespace app {

class ScreenText;

class ObjectErrorMessage : public GameObject {
    APP_GAME_CLASS(ObjectErrorMessage)
public:
    static constexpr std::uint32_t kHoldFrames = 60; // 2 s per error at 30 fps
    static constexpr std::int32_t kMainDoorInput = 154, kBellyDoorInput = 156, kSelectorPanelInput = 158;

    ObjectErrorMessage();
    ~ObjectErrorMessage() override;

    bool load() override;
    bool isReady() override { return true; }
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void resetErrorCycle();
    void setResetKeyWarning(bool on) { _resetKeyWarning = on ? 1 : 0; }
    void setFirmwareWarning(bool on) { _firmwareWarning = on ? 1 : 0; }
    bool firmwareWarning() const { return _firmwareWarning != 0; }
    // A data file the title cannot play without: shown, with its name, until the program ends.
    void setDataFault(const std::string& file) { _dataFault = file; }
    std::uint32_t shownError() const { return _shownError; }

private:
    void drawErrors(glb::SceneHandle* scene);
    void drawDoors(glb::SceneHandle* scene);

    std::unique_ptr<glb::SpriteHandle> _errorPanel, _doorPanel;
    std::unique_ptr<ScreenText> _text;
    std::unique_ptr<glb::DebugFontHandle> _faultText; // the renderer's own font: a font file may be what is missing
    std::int32_t _blinkFrames = 0;
    std::uint32_t _holdFrames = 0;
    std::uint32_t _shownError = 0;
    std::uint32_t _position = 0;
    std::uint8_t _resetKeyWarning = 0;
    std::uint8_t _firmwareWarning = 0;
    std::string _guideTexts[6];
    std::string _dataFault;
};

} // namespace app
