// MosaicDePico's main screen: the grid with its frames, Pico, the pose panel and the double-up.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneMSC_Main final : public SlotListedScene {
    APP_GAME_CLASS(SceneMSC_Main)
public:
    SceneMSC_Main();
};

} // namespace app
