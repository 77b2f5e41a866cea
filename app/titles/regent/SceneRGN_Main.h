// Regent's lower table: background, characters, cards, play information, ranking and messages, with the cabinet's frames on top.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

class SceneRGN_Main final : public SlotListedScene {
    APP_GAME_CLASS(SceneRGN_Main)
public:
    SceneRGN_Main();
};

} // namespace app
