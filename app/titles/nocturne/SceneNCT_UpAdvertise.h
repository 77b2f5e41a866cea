// Nocturne's attract scene on the upper screen: the title animation and the cabinet's advertisement.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneNCT_UpAdvertise final : public SlotListedScene {
    APP_GAME_CLASS(SceneNCT_UpAdvertise)
public:
    SceneNCT_UpAdvertise();
};

} // namespace app
