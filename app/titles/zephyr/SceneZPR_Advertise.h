// Zephyr's main-screen advertisement, drawn over the game.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneZPR_Advertise final : public SlotListedScene {
    APP_GAME_CLASS(SceneZPR_Advertise)
public:
    SceneZPR_Advertise();
};

} // namespace app
