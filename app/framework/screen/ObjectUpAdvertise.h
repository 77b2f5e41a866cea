// The upper screen's attract animation with the main board's identification panel.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares the object behind the upper screen's animation and identification panel. The setters
// only store values that the next draw reads, so they can be called before load; startAnimation
// and stopAnimation need the loaded handle.
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ScreenText;

class ObjectUpAdvertise : public GameObject {
    APP_GAME_CLASS(ObjectUpAdvertise)
public:
    ObjectUpAdvertise();
    ~ObjectUpAdvertise() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void startAnimation();
    void stopAnimation();
    void setIdPanelVisible(bool on) { _idPanelShown = on ? 1 : 0; }
    void setIdPanelPosition(std::uint32_t x, std::uint32_t y)
    {
        _panelX = x;
        _panelY = y;
    }
    glb::MicaHandle* demonstration() const { return _demonstration.get(); }

private:
    std::unique_ptr<glb::MicaHandle> _demonstration;
    std::unique_ptr<glb::SpriteHandle> _idPanel;
    std::unique_ptr<ScreenText> _idText;
    std::uint8_t _playing = 0;
    std::uint8_t _idPanelShown = 0;
    // The panel's top-left corner. Drawn 480 by 64, it covers x 400 to 880 and y 905 to 969 by
    // default.
    std::uint32_t _panelX = 400, _panelY = 905;
};

} // namespace app
