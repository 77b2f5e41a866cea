// Regent's upper attract scene: the title logo over the pay table.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneRGN_UpLogo final : public SlotListedScene {
    APP_GAME_CLASS(SceneRGN_UpLogo)
public:
    SceneRGN_UpLogo();
};

} // namespace app
