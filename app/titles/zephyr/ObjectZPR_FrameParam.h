// Zephyr's debug overlay: the family's overlay on Zephyr's row, desk and drivers.
#pragma once

#include "framework/GameDTI.h"
#include "zephyr/ZephyrDebugPages.h"

namespace app {

class ObjectZPR_FrameParam final : public ObjectSlotFrameParamLive<ZephyrDebugTitle> {
    APP_GAME_CLASS(ObjectZPR_FrameParam)
};

} // namespace app
