// MosaicDePico's free-spin message over the grid.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares an object that owns one message scene and does its own bank chaining, with a pending
// flag and a stored next bank, instead of using an animation control.
class MicaHandle;
}

namespace app {

class ObjectMSC_Message final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_Message)
public:
    ObjectMSC_Message();
    ~ObjectMSC_Message() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showFreeSpinMessage();
    void closeFreeSpinMessage();
    std::int32_t bank() const { return bank_; }

private:
    std::unique_ptr<glb::MicaHandle> message_;
    // Follows each setAnime() call, so bank() tells which animation was chosen last.
    std::int32_t bank_ = 0;
    bool pending_ = false, nextLoop_ = false;
    // Has a meaning only while pending_ is true, as does nextLoop_.
    std::int32_t next_ = 0;
};

} // namespace app
