// The upper screen's attract title: its intro once, then its loop, from the logo mode's start.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectNCT_UpAdvertise final : public GameObject {
    APP_GAME_CLASS(ObjectNCT_UpAdvertise)
public:
    ObjectNCT_UpAdvertise();
    ~ObjectNCT_UpAdvertise() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Bank 0 (the intro) from its first frame; nothing is drawn or advanced before.
    void startTitle();
    bool isStarted() const { return started_ != 0; }
    std::int32_t phase() const { return phase_; } // 0 the intro, 1 the loop after it

private:
    std::unique_ptr<glb::MicaHandle> title_;
    std::uint8_t started_ = 0;
    std::int32_t phase_ = 0;
};

} // namespace app
