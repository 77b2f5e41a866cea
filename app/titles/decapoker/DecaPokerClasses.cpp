// Deca poker's class table: one type record per mode, scene, object and event of the title.
#include "decapoker/DecaPokerClasses.h"

#include "cabinet/FamilyTitleLive.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/GameDTI.h"
#include "framework/GameMode.h"
#include "framework/GameObject.h"
#include "framework/GameScene.h"
#include "decapoker/ObjectDCP_LastGameCard.h"

// ORDER CLASSTABLE: a row is a class's record; APP_STAND_IN rows are
// registered stand-ins with the base behaviour until the class is written,
// when the row becomes the class's include and APP_GAME_TYPE.

namespace app {

void linkDecaPokerClasses() {}

namespace {
// The family's modes stand in for the title's until its play is built (FamilyModeClosedWait:
// no bet taken, so no medal goes in that cannot come back out).
constexpr FamilyTitleRow kFamily = {TitleDCP, "DCP",
                                   {.betText = 10, .msgPlayTo = 1, .msgAttendant = 2, .msgThankYou = 13}};
} // namespace

// Modes (16).
APP_FAMILY_MODE(ModeDCP_AdvertiseWait, FamilyModeClosedWait, kFamily)
APP_FAMILY_MODE(ModeDCP_AttendantPay, FamilyModeAttendantPay, kFamily)
APP_STAND_IN(ModeDCP_BetStartRecept, GameMode)
APP_STAND_IN(ModeDCP_Demo, GameMode)
APP_STAND_IN(ModeDCP_DupGamePlaying, GameMode)
APP_STAND_IN(ModeDCP_DupPlayerSelect, GameMode)
APP_STAND_IN(ModeDCP_DupSelect, GameMode)
APP_STAND_IN(ModeDCP_GameJudge, GameMode)
APP_STAND_IN(ModeDCP_GamePlaying, GameMode)
APP_STAND_IN(ModeDCP_GameResult, GameMode)
APP_FAMILY_ROOT(ModeDCP_GameRoot)
APP_FAMILY_MODE(ModeDCP_Loading, FamilyModeLoading, kFamily)
APP_STAND_IN(ModeDCP_Logo, GameMode)
APP_FAMILY_MODE(ModeDCP_Payout, FamilyModePayout, kFamily)
APP_STAND_IN(ModeDCP_Test, GameMode)
APP_FAMILY_MODE(ModeDCP_Warning, FamilyModeWarning, kFamily)

// Scenes (5).
APP_STAND_IN(SceneDCP_Advertise, GameScene)
APP_STAND_IN(SceneDCP_HighLayerMain, GameScene)
APP_STAND_IN(SceneDCP_Main, GameScene)
APP_STAND_IN(SceneDCP_UpAdvertise, GameScene)
APP_STAND_IN(SceneDCP_UpMain, GameScene)

// Objects (19).
APP_STAND_IN(ObjectDCP_Background, GameObject)
APP_STAND_IN(ObjectDCP_BetBox, GameObject)
APP_STAND_IN(ObjectDCP_Card, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerCard, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitEffect, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitEffectBP, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitList, GameObject)
APP_STAND_IN(ObjectDCP_HighLayerHitListBP, GameObject)
APP_STAND_IN(ObjectDCP_HitEffect, GameObject)
APP_STAND_IN(ObjectDCP_HitEffectBP, GameObject)
APP_STAND_IN(ObjectDCP_HitList, GameObject)
APP_STAND_IN(ObjectDCP_HitListBP, GameObject)
APP_GAME_TYPE(ObjectDCP_LastGameCard)
APP_STAND_IN(ObjectDCP_Logo, GameObject)
APP_STAND_IN(ObjectDCP_PlayerHandBetBox, GameObject)
APP_STAND_IN(ObjectDCP_SelectSubGame, GameObject)
APP_STAND_IN(ObjectDCP_StdDupBackground, GameObject)
APP_STAND_IN(ObjectDCP_UpBackground, GameObject)
APP_STAND_IN(ObjectDCP_UpBackgroundBP, GameObject)

} // namespace app
