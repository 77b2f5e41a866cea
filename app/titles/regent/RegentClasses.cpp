// Regent's class table: one type record per mode, scene, object and event of the title.
#include "regent/RegentClasses.h"

#include "cabinet/FamilyTitleLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "regent/ObjectRGN_LastGameCard.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkRegentClasses() {}

namespace {
// The family's modes stand in for the title's until its play is built (FamilyModeClosedWait:
// no bet taken, so no medal goes in that cannot come back out).
constexpr FamilyTitleRow kFamily = {TitleRGN, "RGN",
                                   {.betText = 5, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 4}};
} // namespace

// Modes (13).
APP_FAMILY_MODE(ModeRGN_AdvertiseWait, FamilyModeClosedWait, kFamily)
APP_FAMILY_MODE(ModeRGN_AttendantPay, FamilyModeAttendantPay, kFamily)
APP_STAND_IN(ModeRGN_BetStartRecept, GameMode)
APP_STAND_IN(ModeRGN_DemoGamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GamePlaying, GameMode)
APP_STAND_IN(ModeRGN_GameResult, GameMode)
APP_FAMILY_ROOT(ModeRGN_GameRoot)
APP_FAMILY_MODE(ModeRGN_Loading, FamilyModeLoading, kFamily)
APP_STAND_IN(ModeRGN_Logo, GameMode)
APP_FAMILY_MODE(ModeRGN_Payout, FamilyModePayout, kFamily)
APP_STAND_IN(ModeRGN_Ranking, GameMode)
APP_STAND_IN(ModeRGN_Test, GameMode)
APP_FAMILY_MODE(ModeRGN_Warning, FamilyModeWarning, kFamily)

// Scenes (3).
APP_STAND_IN(SceneRGN_Main, GameScene)
APP_STAND_IN(SceneRGN_UpLogo, GameScene)
APP_STAND_IN(SceneRGN_UpMain, GameScene)

// Objects (11).
APP_STAND_IN(ObjectRGN_Background, GameObject)
APP_STAND_IN(ObjectRGN_Card, GameObject)
APP_STAND_IN(ObjectRGN_CharaFrame, GameObject)
APP_STAND_IN(ObjectRGN_CpuCard, GameObject)
APP_GAME_TYPE(ObjectRGN_LastGameCard)
APP_STAND_IN(ObjectRGN_Logo, GameObject)
APP_STAND_IN(ObjectRGN_PayTable, GameObject)
APP_STAND_IN(ObjectRGN_PlayInfo, GameObject)
APP_STAND_IN(ObjectRGN_PlayMessage, GameObject)
APP_STAND_IN(ObjectRGN_Ranking, GameObject)
APP_STAND_IN(ObjectRGN_UpBackground, GameObject)

} // namespace app
