// Zephyr's main screen: backdrop, reels, lines, bonus odds, effects, double-up and the frames over them.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneZPR_Main final : public SlotListedScene {
    APP_GAME_CLASS(SceneZPR_Main)
public:
    SceneZPR_Main();
};

} // namespace app
