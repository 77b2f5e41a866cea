// Regent's upper screen: its background and the pay table.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneRGN_UpMain final : public SlotListedScene {
    APP_GAME_CLASS(SceneRGN_UpMain)
public:
    SceneRGN_UpMain();
};

} // namespace app
