// MosaicDePico's two screens: the grid with its frames, Pico and the double-up below; the pay table and logo above.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneMSC_Main final : public SlotListedScene {
    APP_GAME_CLASS(SceneMSC_Main)
public:
    SceneMSC_Main();
};

class SceneMSC_UpMain final : public SlotListedScene {
    APP_GAME_CLASS(SceneMSC_UpMain)
public:
    SceneMSC_UpMain();
};

} // namespace app
