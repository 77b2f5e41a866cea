// Nocturne's debug overlay: the family's overlay on Nocturne's row, desk and drivers.
#pragma once

#include "framework/GameDTI.h"
#include "nocturne/NocturneDebugPages.h"

namespace app {

class ObjectNCT_FrameParam final : public ObjectSlotFrameParamLive<NocturneDebugTitle> {
    APP_GAME_CLASS(ObjectNCT_FrameParam)
};

} // namespace app
