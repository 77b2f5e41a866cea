// Regent's title logo on the upper attract scene.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_Logo : public GameObject {
    APP_GAME_CLASS(ObjectRGN_Logo)
public:
    ObjectRGN_Logo();
    ~ObjectRGN_Logo() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void play();
    void stop();
    bool playing() const { return playing_ != 0; }
    // The one play has reached its last frame.
    bool ended();

private:
    RegentHandles h_;
    std::uint8_t playing_ = 0;
};

} // namespace app
