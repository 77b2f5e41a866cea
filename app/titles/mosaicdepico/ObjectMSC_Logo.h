// MosaicDePico's title logo on the upper screen, played once by the logo mode.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectMSC_Logo final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_Logo)
public:
    ObjectMSC_Logo();
    ~ObjectMSC_Logo() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void play();
    bool isEnded() const;
    void stop();
    bool isRunning() const { return running_; }

private:
    std::unique_ptr<glb::MicaHandle> logo_;
    bool running_ = false;
};

} // namespace app
