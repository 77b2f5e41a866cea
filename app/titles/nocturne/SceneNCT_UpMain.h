// Nocturne's upper screen in play: the pay table.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneNCT_UpMain final : public SlotListedScene {
    APP_GAME_CLASS(SceneNCT_UpMain)
public:
    SceneNCT_UpMain();
};

} // namespace app
