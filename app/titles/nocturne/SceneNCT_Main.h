// Nocturne's main screen: backdrop, reels, bonus games, counter, double-up and the frames over them.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneNCT_Main final : public SlotListedScene {
    APP_GAME_CLASS(SceneNCT_Main)
public:
    SceneNCT_Main();
};

} // namespace app
