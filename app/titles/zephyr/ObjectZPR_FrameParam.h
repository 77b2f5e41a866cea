// Zephyr's developer overlay object: still the base's behaviour (it draws nothing yet).
#pragma once

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class ObjectZPR_FrameParam final : public GameObject {
    APP_GAME_CLASS(ObjectZPR_FrameParam)
};

} // namespace app
