// Regent's class table: one type record per mode, scene, object and event of the title.
#include "regent/RegentClasses.h"

#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkRegentClasses() {}

// Modes (13).
APP_STAND_IN(ModeRGN_AdvertiseWait, GameMode)
APP_STAND_IN(ModeRGN_AttendantPay, GameMode)
APP_STAND_IN(ModeRGN_BetStartRecept, GameMode)
APP_STAND_IN(ModeRGN_DemoGamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GameResult, GameMode)
APP_STAND_IN(ModeRGN_GameRoot, GameMode)
APP_STAND_IN(ModeRGN_Loading, GameMode)
APP_STAND_IN(ModeRGN_Logo, GameMode)
APP_STAND_IN(ModeRGN_Payout, GameMode)
APP_STAND_IN(ModeRGN_Ranking, GameMode)
APP_STAND_IN(ModeRGN_Test, GameMode)
APP_STAND_IN(ModeRGN_Warning, GameMode)

// Scenes (3).
APP_STAND_IN(SceneRGN_Main, GameScene)
APP_STAND_IN(SceneRGN_UpLogo, GameScene)
APP_STAND_IN(SceneRGN_UpMain, GameScene)

// Objects (11).
APP_STAND_IN(ObjectRGN_Background, GameObject)
APP_STAND_IN(ObjectRGN_Card, GameObject)
APP_STAND_IN(ObjectRGN_CharaFrame, GameObject)
APP_STAND_IN(ObjectRGN_CpuCard, GameObject)
APP_STAND_IN(ObjectRGN_LastGameCard, GameObject)
APP_STAND_IN(ObjectRGN_Logo, GameObject)
APP_STAND_IN(ObjectRGN_PayTable, GameObject)
APP_STAND_IN(ObjectRGN_PlayInfo, GameObject)
APP_STAND_IN(ObjectRGN_PlayMessage, GameObject)
APP_STAND_IN(ObjectRGN_Ranking, GameObject)
APP_STAND_IN(ObjectRGN_UpBackground, GameObject)

} // namespace app
