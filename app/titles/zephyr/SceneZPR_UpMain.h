// Zephyr's upper screen: the pay table and the big bonus odds.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneZPR_UpMain final : public SlotListedScene {
    APP_GAME_CLASS(SceneZPR_UpMain)
public:
    SceneZPR_UpMain();
};

} // namespace app
