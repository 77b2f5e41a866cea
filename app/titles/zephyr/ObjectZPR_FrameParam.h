// Zephyr's debug overlay: the family's overlay on Zephyr's row, desk and drivers.
#pragma once

#include "cabinet/DebugDeskLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/slot/ObjectSlotFrameParam.h"
#include "zephyr/ZephyrDebugPages.h"
#include "zephyr/ZephyrSlotTitle.h"

namespace app {

class ObjectZPR_FrameParam final : public ObjectSlotFrameParam {
    APP_GAME_CLASS(ObjectZPR_FrameParam)

public:
    ObjectZPR_FrameParam() : ObjectSlotFrameParam(kZephyrDebugRow) {}

protected:
    SlotDebugDesk* desk() override { return &desk_; }
    SlotDebugTitle* debugTitle() override { return &title_; }

private:
    DebugDeskLive desk_{TitleZPR};
    ZephyrSlotTitle flow_;
    ZephyrDebugTitle title_{flow_};
};

} // namespace app
