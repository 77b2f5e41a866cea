// Zephyr's upper-screen attract: the title logo and the advertisement.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneZPR_UpAdvertise final : public SlotListedScene {
    APP_GAME_CLASS(SceneZPR_UpAdvertise)
public:
    SceneZPR_UpAdvertise();
};

} // namespace app
