// The export-warning page shown for 300 frames when a title starts, then the logo animation.
#pragma once

#include <memory>

#include "basalt/Color32.h"
#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares the warning page and logo as two independent parts, each with its own flags. The owner
// moves from one to the other by polling isTimeUp() and isLogoDone().
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ScreenText;

class ObjectWarning : public GameObject {
    APP_GAME_CLASS(ObjectWarning)
public:
    static constexpr std::int32_t kPageFrames = 300; // 10 s at 30 fps
    static constexpr float kLogoEndFrame = 130.0f;

    ObjectWarning();
    ~ObjectWarning() override;

    bool load() override;
    bool isReady() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void show();
    // Leaves the countdown as it is; restartTimer() likewise leaves the page's visibility alone.
    void hidePage() { _pageShown = 0; }
    void restartTimer() { _pageFrames = kPageFrames; }
    // Also true before the first show(), since the count starts at 0.
    bool isTimeUp() const { return _pageFrames < 1; }
    void startLogo();
    void stopLogo();
    bool isLogoDone() const { return _logoDone != 0; }
    bool isPageShown() const { return _pageShown != 0; }
    // Set by the first draw with the page shown and not cleared by hidePage() or show().
    bool wasDrawn() const { return _drawnOnce != 0; }
    glb::MicaHandle* logo() const { return _logo.get(); }

private:
    std::unique_ptr<ScreenText> _text;
    std::unique_ptr<glb::SpriteHandle> _cover;
    std::unique_ptr<glb::MicaHandle> _logo;
    std::uint32_t _screenWidth = 0, _screenHeight = 0;
    std::uint8_t _drawnOnce = 0;
    ore::Color32 _textColor{255, 255, 255, 255};
    std::uint8_t _pageShown = 0, _logoPlaying = 0;
    // Starts at 1: with no logo started, there is nothing to wait for.
    std::uint8_t _logoDone = 1;
    std::int32_t _pageFrames = 0;
};

} // namespace app
