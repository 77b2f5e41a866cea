// The lower-screen background, whose bank shows the payout band of the recent games.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjectDCP_Background : public GameObject {
    APP_GAME_CLASS(ObjectDCP_Background)
public:
    ObjectDCP_Background();
    ~ObjectDCP_Background() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setBackgroundVisible(bool on);
    // 0 well below the payout target, 2 near it, 3 well above.
    void setBackgroundBank(std::uint32_t bank);
    std::uint32_t bank() const { return bank_; }

private:
    std::unique_ptr<glb::MicaHandle> background_;
    std::uint32_t bank_ = 2;
};

} // namespace app
