// MosaicDePico's class table: one type record per mode, scene, object and event of the title.
#include "mosaicdepico/MosaicDePicoClasses.h"

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "mosaicdepico/MosaicDePicoModes.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_DupPayTable.h"
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"
#include "mosaicdepico/ObjectMSC_FrameParam.h"
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_LastGameSymbol.h"
#include "mosaicdepico/ObjectMSC_Logo.h"
#include "mosaicdepico/ObjectMSC_Message.h"
#include "mosaicdepico/ObjectMSC_PayTable.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_PosePanel.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"
#include "mosaicdepico/SceneMSC_Main.h"
#include "mosaicdepico/SceneMSC_UpMain.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkMosaicDePicoClasses() {}

// Modes (15).
APP_GAME_TYPE(ModeMSC_AdvertiseWait)
APP_GAME_TYPE(ModeMSC_AttendantPay)
APP_GAME_TYPE(ModeMSC_BetStartRecept)
APP_GAME_TYPE(ModeMSC_DemoSlotSpin)
APP_GAME_TYPE(ModeMSC_DupPlayerSelect)
APP_GAME_TYPE(ModeMSC_DupSelect)
APP_GAME_TYPE(ModeMSC_DupStopSpin)
APP_GAME_TYPE(ModeMSC_FreeSpinFeature)
APP_GAME_TYPE(ModeMSC_GameResult)
APP_GAME_TYPE(ModeMSC_GameRoot)
APP_GAME_TYPE(ModeMSC_Loading)
APP_GAME_TYPE(ModeMSC_Logo)
APP_GAME_TYPE(ModeMSC_Payout)
APP_GAME_TYPE(ModeMSC_SlotSpin)
APP_GAME_TYPE(ModeMSC_Warning)

// Scenes (2).
APP_GAME_TYPE(SceneMSC_Main)
APP_GAME_TYPE(SceneMSC_UpMain)

// Objects (14).
APP_GAME_TYPE(ObjectMSC_Background)
APP_GAME_TYPE(ObjectMSC_DupPayTable)
APP_GAME_TYPE(ObjectMSC_DupTopFrame)
APP_GAME_TYPE(ObjectMSC_FrameParam)
APP_GAME_TYPE(ObjectMSC_FreeSpinFrame)
APP_GAME_TYPE(ObjectMSC_HitList)
APP_GAME_TYPE(ObjectMSC_LastGameSymbol)
APP_GAME_TYPE(ObjectMSC_Logo)
APP_GAME_TYPE(ObjectMSC_Message)
APP_GAME_TYPE(ObjectMSC_PayTable)
APP_GAME_TYPE(ObjectMSC_Pico)
APP_GAME_TYPE(ObjectMSC_PosePanel)
APP_GAME_TYPE(ObjectMSC_ReelFrame)
APP_GAME_TYPE(ObjectMSC_SlotSymbol)

} // namespace app
