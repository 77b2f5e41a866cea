// MosaicDePico's debug overlay: the family's overlay on MosaicDePico's row, desk and drivers.
#pragma once

#include "framework/GameDTI.h"
#include "mosaicdepico/MosaicDePicoDebugPages.h"

namespace app {

class ObjectMSC_FrameParam final : public ObjectSlotFrameParamLive<MosaicDePicoDebugTitle> {
    APP_GAME_CLASS(ObjectMSC_FrameParam)
};

} // namespace app
