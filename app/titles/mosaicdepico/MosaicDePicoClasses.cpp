// MosaicDePico's class table: one type record per mode, scene, object and event of the title.
#include "mosaicdepico/MosaicDePicoClasses.h"

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkMosaicDePicoClasses() {}

// Modes (15).
APP_STAND_IN(ModeMSC_AdvertiseWait, GameMode)
APP_STAND_IN(ModeMSC_AttendantPay, GameMode)
APP_STAND_IN(ModeMSC_BetStartRecept, GameMode)
APP_STAND_IN(ModeMSC_DemoSlotSpin, GameMode)
APP_STAND_IN(ModeMSC_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeMSC_DupSelect, GameMode)
APP_STAND_IN(ModeMSC_DupStopSpin, GameMode)
APP_STAND_IN(ModeMSC_FreeSpinFeature, GameMode)
APP_STAND_IN(ModeMSC_GameResult, GameMode)
APP_STAND_IN(ModeMSC_GameRoot, GameMode)
APP_STAND_IN(ModeMSC_Loading, GameMode)
APP_STAND_IN(ModeMSC_Logo, GameMode)
APP_STAND_IN(ModeMSC_Payout, GameMode)
APP_STAND_IN(ModeMSC_SlotSpin, GameMode)
APP_STAND_IN(ModeMSC_Warning, GameMode)

// Scenes (2).
APP_STAND_IN(SceneMSC_Main, GameScene)
APP_STAND_IN(SceneMSC_UpMain, GameScene)

// Objects (14).
APP_STAND_IN(ObjectMSC_Background, GameObject)
APP_STAND_IN(ObjectMSC_DupPayTable, GameObject)
APP_STAND_IN(ObjectMSC_DupTopFrame, GameObject)
APP_STAND_IN(ObjectMSC_FrameParam, GameObject)
APP_STAND_IN(ObjectMSC_FreeSpinFrame, GameObject)
APP_STAND_IN(ObjectMSC_HitList, GameObject)
APP_STAND_IN(ObjectMSC_LastGameSymbol, GameObject)
APP_STAND_IN(ObjectMSC_Logo, GameObject)
APP_STAND_IN(ObjectMSC_Message, GameObject)
APP_STAND_IN(ObjectMSC_PayTable, GameObject)
APP_STAND_IN(ObjectMSC_Pico, GameObject)
APP_STAND_IN(ObjectMSC_PosePanel, GameObject)
APP_STAND_IN(ObjectMSC_ReelFrame, GameObject)
APP_STAND_IN(ObjectMSC_SlotSymbol, GameObject)

} // namespace app
