// MosaicDePico's upper screen: the pay table, the logo and the advert.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneMSC_UpMain final : public SlotListedScene {
    APP_GAME_CLASS(SceneMSC_UpMain)
public:
    SceneMSC_UpMain();
};

} // namespace app
