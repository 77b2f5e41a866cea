// The plate that announces the double-up.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MicaAnimeControl;

class ObjectZPR_DupTitle : public GameObject {
    APP_GAME_CLASS(ObjectZPR_DupTitle)
public:
    ObjectZPR_DupTitle();
    ~ObjectZPR_DupTitle() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showDupTitle();
    // The plate hides itself when its leaving animation ends.
    void hideDupTitle();

    glb::MicaHandle* plate() const { return _plate.get(); }

private:
    std::unique_ptr<glb::MicaHandle> _plate;
    std::unique_ptr<MicaAnimeControl> _control;
};

} // namespace app
