// The panel shown while an attendant pay is pending: its cause and the medals to pay by hand.
#pragma once

#include <memory>
#include <string>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class SpriteHandle;
}

namespace app {

class ScreenText;

class ObjectAttendantPayMessage : public GameObject {
    APP_GAME_CLASS(ObjectAttendantPayMessage)
public:
    ObjectAttendantPayMessage();
    ~ObjectAttendantPayMessage() override;

    bool load() override;
    bool isReady() override { return true; }
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The cause line; empty for no cause or one past the table.
    static const char* causeText(std::uint8_t cause);

private:
    std::unique_ptr<glb::SpriteHandle> _panel;
    std::unique_ptr<ScreenText> _text;
    std::uint32_t _blinkFrames = 0;
    std::string _guideText;
};

} // namespace app
