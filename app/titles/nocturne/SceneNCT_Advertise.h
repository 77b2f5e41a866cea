// Nocturne's attract scene on the main screen: the cabinet's advertisement.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneNCT_Advertise final : public SlotListedScene {
    APP_GAME_CLASS(SceneNCT_Advertise)
public:
    SceneNCT_Advertise();
};

} // namespace app
