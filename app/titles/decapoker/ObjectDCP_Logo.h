// The title logo on the upper attract scene, played once by the logo mode.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectDCP_Logo : public GameObject {
    APP_GAME_CLASS(ObjectDCP_Logo)
public:
    ObjectDCP_Logo();
    ~ObjectDCP_Logo() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void playLogo();
    void stopLogo();
    bool isLogoEnded() const;
    bool isPlaying() const { return playing_ != 0; }

private:
    std::unique_ptr<glb::MicaHandle> logo_;
    std::uint8_t playing_ = 0;
};

} // namespace app
