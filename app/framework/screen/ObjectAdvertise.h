// The attract-mode demonstration animation of the lower screen.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectAdvertise : public GameObject {
    APP_GAME_CLASS(ObjectAdvertise)
public:
    ObjectAdvertise();
    ~ObjectAdvertise() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void play();
    void stop();
    bool isPlaying() const { return _playing != 0; }
    glb::MicaHandle* demonstration() const { return _demonstration.get(); }

private:
    std::unique_ptr<glb::MicaHandle> _demonstration;
    std::uint8_t _playing = 0;
};

// Loads a handle from a set under the cabinet's design folder (flag 0).
void loadCommonMica(glb::MicaHandle& handle, const char* set, const char* scene);

} // namespace app
