// The attract logo of the upper screen.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Owns the two handles of the logo and the one flag that decides whether they are drawn. The
// accessors lend plain pointers, which are null before load() and dangle after release().
class MicaHandle;
}

namespace app {

class ObjectZPR_Logo : public GameObject {
    APP_GAME_CLASS(ObjectZPR_Logo)
public:
    ObjectZPR_Logo();
    ~ObjectZPR_Logo() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void playLogo();
    void stopLogo();
    bool isPlaying() const { return _playing != 0; }
    glb::MicaHandle* advertise() const { return _advertise.get(); }
    glb::MicaHandle* logo() const { return _logo.get(); }

private:
    std::unique_ptr<glb::MicaHandle> _advertise, _logo;
    // Set by playLogo() and cleared by load() or stopLogo(), not by the end of the animations.
    std::uint8_t _playing = 0;
};

} // namespace app
